/*
 * Reads a whole file into a string, checking type and size before opening it and the limit again
 * while reading, and reports what it rejects as Error with the path in front.
 */
#include "engine/util/TextFile.hpp"

#include <fstream>
#include <system_error>

namespace bw {

std::string TextFile::Read(const std::filesystem::path& path, std::size_t limit) {
    const std::string label = path.generic_string();
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) throw Error(label + ": cannot be read");
    if (!std::filesystem::is_regular_file(status)) throw Error(label + ": not a regular file");
    const std::string tooLarge = label + ": larger than " + std::to_string(limit) + " bytes";
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > limit) throw Error(tooLarge);

    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(label + ": cannot be read");
    // The file may grow between the size check and the read: never take more than the limit.
    std::string text;
    // A failed size query only costs the reservation; the loop still enforces the limit.
    text.reserve(error ? 0 : static_cast<std::size_t>(size));
    char chunk[1 << 16];
    // The last read usually falls short and fails, so gcount decides: 70000 bytes arrive as 65536,
    // then 4464, then 0.
    while (in.read(chunk, sizeof chunk), in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > limit) throw Error(tooLarge);
    }
    if (in.bad()) throw Error(label + ": cannot be read");
    return text;
}

}  // namespace bw
