#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bw::soundgen {

// Writes mono Ogg Vorbis files (the music and ambience the game streams) with libvorbisenc.
class OggFile {
public:
    OggFile() = delete;
    // `quality` is libvorbis's VBR quality, -0.1..1. The stream ends on exactly the last sample, so
    // a loop decodes to its own length. Throws std::runtime_error naming the file when it cannot
    // be written or encoded.
    static void Write(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate,
                      float quality = 0.3f);
    // A loop: the file starts with the loop's last kLoopLead samples and then the loop itself, and
    // its LOOPSTART comment names the first sample of the loop. A lossy codec smears the very first
    // samples of a stream; with the lead-in those belong to no pass of the loop, and a player that
    // starts (and rewinds) at LOOPSTART hears every pass exactly as it was written.
    static constexpr std::size_t kLoopLead = 4096;
    static void WriteLoop(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate,
                          float quality = 0.3f);

private:
    static void Encode(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate,
                       float quality, std::size_t loopStart, bool loop);
};

}  // namespace bw::soundgen
