#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bw {

// A decoded sound: 16-bit mono samples at a sample rate. Each clip gets an id unique in the
// process, so that outputs can keep their own copy (a sound buffer) per clip.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples);

    // Reads a PCM WAV file (16-bit, mono or stereo; stereo is mixed down, as positioned sounds
    // must be mono). Throws std::runtime_error naming the file and what is wrong with it.
    static AudioClip ReadWav(const std::string& path, std::string name);
    static AudioClip ParseWav(std::span<const unsigned char> bytes, std::string name,
                              const std::string& where);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    const std::vector<std::int16_t>& Samples() const { return samples_; }
    // Seconds at pitch 1.
    double Length() const { return static_cast<double>(samples_.size()) / sampleRate_; }
    std::uint64_t Id() const { return id_; }

private:
    std::string name_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
    std::uint64_t id_;
};

}  // namespace bw
