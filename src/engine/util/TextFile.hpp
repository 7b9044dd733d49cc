#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace bw {

// Reads the files the game is handed (scenes, scripts, settings, catalogues) whole. Only regular
// files of bounded size: a device such as /dev/zero would be read without end and a FIFO would block
// start-up until someone writes to it.
class TextFile {
public:
    static constexpr std::size_t kDefaultLimit = 16u << 20;

    // "PATH: cannot be read", "PATH: not a regular file", "PATH: larger than N bytes".
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    TextFile() = delete;

    static std::string Read(const std::filesystem::path& path, std::size_t limit = kDefaultLimit);
};

}  // namespace bw
