/*
 * Assembles a complete WAV file in memory, a 44-byte header followed by the samples, and writes it
 * to disk in one go. The helpers append integers low byte first, as the format demands, whatever
 * the byte order of the machine.
 */
#include "soundgen/WavFile.hpp"

#include <fstream>
#include <stdexcept>

namespace bw::soundgen {

namespace {

void U32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void U16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

void WavFile::Write(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // This size leaves out the first 8 bytes of the file: 22050 samples make 44100 data bytes, so
    // 44136 is stored here.
    U32(bytes, 36 + dataBytes);
    bytes += "WAVE";
    bytes += "fmt ";
    U32(bytes, 16);
    U16(bytes, 1);  // PCM
    U16(bytes, 1);  // mono
    U32(bytes, static_cast<std::uint32_t>(sampleRate));
    U32(bytes, static_cast<std::uint32_t>(sampleRate) * 2);  // bytes per second
    U16(bytes, 2);                                           // bytes per frame
    U16(bytes, 16);                                          // bits per sample
    bytes += "data";
    U32(bytes, dataBytes);
    for (std::int16_t s : samples) U16(bytes, static_cast<std::uint16_t>(s));

    // Binary mode matters: text mode on Windows would expand each sample byte equal to a newline.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error(path + ": cannot write the file");
}

}  // namespace bw::soundgen
