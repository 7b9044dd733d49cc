#pragma once

#include <cstdint>
#include <vector>

namespace bw::soundgen {

enum class Wave { Sine, Triangle, Square, Saw };

// A tone whose pitch glides exponentially from `from` to `to` Hz over its length.
struct Tone {
    double start = 0;   // seconds into the sound
    double length = 0;  // seconds
    double from = 440;
    double to = 0;  // 0: same as from
    Wave wave = Wave::Sine;
    double volume = 0.5;
    double attack = 0.005;  // linear rise, seconds
    double decay = 0;       // exponential fall time constant after the attack; 0: none
    double release = 0.01;  // linear fade at the end, seconds
    double duty = 0.5;      // square waves only
    double vibratoHz = 0;   // pitch wobble; whole numbers keep loops seamless
    double vibratoDepth = 0;
    double tremoloHz = 0;  // loudness wobble
    double tremoloDepth = 0;
    // Vowel-like resonances (Hz) the tone is filtered through; 0 for none.
    double formants[3] = {0, 0, 0};
};

// Filtered white noise; the low-pass cut-off glides from `lowFrom` to `lowTo` Hz.
struct Noise {
    double start = 0;
    double length = 0;
    double volume = 0.5;
    double attack = 0.002;
    double decay = 0;
    double release = 0.01;
    double lowFrom = 8000;
    double lowTo = 0;      // 0: same as lowFrom
    double highPass = 0;   // Hz; 0 for none
    double tremoloHz = 0;  // rattles
    double tremoloDepth = 0;
};

// Mixes tones and noise into a mono buffer and turns it into 16-bit samples.
class Synth {
public:
    static constexpr int kSampleRate = 22050;

    Synth(double seconds, std::uint32_t seed);

    Synth& Add(const Tone& tone);
    Synth& Add(const Noise& noise);
    // Makes the sound a loop of `seconds`: whatever rings on past that point is mixed back into the
    // start, so that the last sample runs on into the first. Make the synth longer than `seconds`
    // by the longest tail, add everything, then wrap.
    Synth& WrapAround(double seconds);
    double Seconds() const { return static_cast<double>(mix_.size()) / kSampleRate; }

    // Scales the mix so that its loudest sample reaches `peak` (0..1). A loop keeps its ends as
    // they are, so that it repeats without a click; other sounds get a short fade-out.
    std::vector<std::int16_t> Finish(double peak, bool loop) const;

private:
    double NextNoise();

    std::vector<double> mix_;
    std::uint32_t state_;
};

}  // namespace bw::soundgen
