#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct stb_vorbis;

namespace bw {

// Reads an Ogg Vorbis file a piece at a time (stb_vorbis), as 16-bit interleaved samples. A file
// with a LOOPSTART comment (a loop with a lead-in, as the sound generator writes them) is read from
// that sample on: the lead-in is never heard, and Frames() and Rewind() are the loop's own.
class OggDecoder {
public:
    // Null when the file cannot be opened or is no Ogg Vorbis stream; `error` then says why.
    static std::unique_ptr<OggDecoder> Open(const std::string& path, std::string* error = nullptr);
    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    // Frames (one sample per channel) from the start (LOOPSTART, else the first) to the end.
    std::size_t Frames() const { return frames_; }
    std::size_t LoopStart() const { return loopStart_; }

    // Fills `out` with whole frames, as many as there are left; returns the samples written, 0 at
    // the end of the stream.
    std::size_t Read(std::span<std::int16_t> out);
    // Back to the start (for loops). False when the stream cannot seek.
    bool Rewind();

private:
    explicit OggDecoder(stb_vorbis* vorbis);
    stb_vorbis* vorbis_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::size_t frames_ = 0;
    std::size_t loopStart_ = 0;
};

}  // namespace bw
