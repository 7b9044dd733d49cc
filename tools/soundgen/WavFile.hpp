#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bw::soundgen {

// Writes 16-bit mono PCM WAV files.
class WavFile {
public:
    WavFile() = delete;
    // Throws std::runtime_error naming the file when it cannot be written.
    static void Write(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);
};

}  // namespace bw::soundgen
