/*
 * Builds a sound by summing tones and noise bursts into one buffer of doubles, then turns that
 * into 16-bit samples. Each Add runs a chain per sample, from source through filter, envelope and
 * tremolo, and adds the result to mix_, so layers may overlap and exceed 1 until Finish scales
 * them. Noise draws its samples from the shared state_, so reordering noise layers changes the
 * sound; tones leave that state alone. WrapAround shortens the buffer, so for a loop it goes after
 * the last Add and before Finish.
 */
#include "soundgen/Synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bw::soundgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Band-limited corners for the saw and square waves, so that high notes do not turn to grit.
double PolyBlep(double t, double dt) {
    // Here t is the phase, 0..1, and dt the phase step per sample. Just after the wrap the
    // correction rises from -1 to 0 at t = dt; just before it, from 0 at 1 - dt towards 1. A saw
    // at phase 0 thus gives -1 - (-1) = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double Oscillate(Wave wave, double phase, double step, double duty) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 1 - 4 * std::abs(phase - 0.5);
        case Wave::Saw:
            return 2 * phase - 1 - PolyBlep(phase, step);
        case Wave::Square: {
            double s = phase < duty ? 1 : -1;
            s += PolyBlep(phase, step);
            // The falling edge sits at duty, so the phase is shifted to bring that edge to 0,
            // where PolyBlep expects it.
            s -= PolyBlep(std::fmod(phase + 1 - duty, 1.0), step);
            return s;
        }
    }
    return 0;
}

// The stages multiply, so a release also fades a sound that is still decaying. Decay counts from
// the end of the attack: one time constant later the level is e^-1, about 0.37.
double Envelope(double t, double length, double attack, double decay, double release) {
    double e = 1;
    if (attack > 0 && t < attack) e *= t / attack;
    if (decay > 0) e *= std::exp(-std::max(0.0, t - attack) / decay);
    if (release > 0 && t > length - release) e *= std::max(0.0, (length - t) / release);
    return e;
}

// Resonant band-pass (constant peak gain), for formants.
class BandPass {
public:
    BandPass(double centre, double q) {
        const double w = kTwoPi * centre / Synth::kSampleRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    // Each call advances the filter by one sample, so input must arrive in order and every tone
    // needs filters of its own.
    double operator()(double x) {
        const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

double OnePoleFactor(double cutoff) {
    return 1 - std::exp(-kTwoPi * cutoff / Synth::kSampleRate);
}

}  // namespace

// A zero seed becomes 1, because xorshift can never leave zero.
Synth::Synth(double seconds, std::uint32_t seed)
    : mix_(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0), state_(seed ? seed : 1) {}

double Synth::NextNoise() {
    // xorshift32: the same seed gives the same file on every build.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

// The start pitch must be above 0, as the glide divides by it. From 440 to 880 Hz, the pitch
// halfway is 440 * 2^0.5, about 622 Hz. Whatever falls past the end of the buffer is dropped.
Synth& Synth::Add(const Tone& tone) {
    const auto first = static_cast<std::size_t>(std::lround(tone.start * kSampleRate));
    const auto count = static_cast<std::size_t>(std::lround(tone.length * kSampleRate));
    const double to = tone.to > 0 ? tone.to : tone.from;
    std::vector<BandPass> formants;
    for (double f : tone.formants)
        if (f > 0) formants.emplace_back(f, 6.0);
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < mix_.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double u = t / tone.length;
        double frequency = tone.from * std::pow(to / tone.from, u);
        if (tone.vibratoDepth > 0) frequency *= 1 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        const double step = frequency / kSampleRate;
        double s = Oscillate(tone.wave, phase, step, tone.duty);
        // Phase is accumulated instead of computed from t, so that a gliding or wobbling pitch
        // does not make the wave jump.
        phase += step;
        phase -= std::floor(phase);
        if (!formants.empty()) {
            double filtered = 0;
            for (BandPass& f : formants) filtered += f(s);
            s = filtered;
        }
        double gain = tone.volume * Envelope(t, tone.length, tone.attack, tone.decay, tone.release);
        if (tone.tremoloDepth > 0)
            gain *= 1 - tone.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * tone.tremoloHz * t));
        mix_[first + i] += gain * s;
    }
    return *this;
}

Synth& Synth::Add(const Noise& noise) {
    const auto first = static_cast<std::size_t>(std::lround(noise.start * kSampleRate));
    const auto count = static_cast<std::size_t>(std::lround(noise.length * kSampleRate));
    const double lowTo = noise.lowTo > 0 ? noise.lowTo : noise.lowFrom;
    const double high = noise.highPass > 0 ? OnePoleFactor(noise.highPass) : 0;
    double low1 = 0, low2 = 0, highState = 0;
    for (std::size_t i = 0; i < count && first + i < mix_.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double u = t / noise.length;
        const double a = OnePoleFactor(noise.lowFrom * std::pow(lowTo / noise.lowFrom, u));
        // Two one-pole stages: a softer slope than one, still cheap.
        low1 += a * (NextNoise() - low1);
        low2 += a * (low1 - low2);
        double s = low2;
        // The high-pass is the signal minus its own low-passed copy.
        if (high > 0) {
            highState += high * (s - highState);
            s -= highState;
        }
        double gain = noise.volume * Envelope(t, noise.length, noise.attack, noise.decay, noise.release);
        if (noise.tremoloDepth > 0)
            gain *= 1 - noise.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * noise.tremoloHz * t));
        mix_[first + i] += gain * s;
    }
    return *this;
}

Synth& Synth::WrapAround(double seconds) {
    const auto length = static_cast<std::size_t>(std::lround(seconds * kSampleRate));
    // No tail to fold: a longer length just pads with silence. Zero leaves here too, before it
    // could become the divisor below.
    if (length == 0 || length >= mix_.size()) {
        mix_.resize(length, 0.0);
        return *this;
    }
    // Wrapping 1.2 s to 1 s adds sample 22050 onto sample 0. The modulo folds a tail longer than
    // the loop several times over.
    for (std::size_t i = length; i < mix_.size(); ++i) mix_[(i - length) % length] += mix_[i];
    mix_.resize(length);
    return *this;
}

std::vector<std::int16_t> Synth::Finish(double peak, bool loop) const {
    double loudest = 0;
    for (double s : mix_) loudest = std::max(loudest, std::abs(s));
    // A silent mix stays silent instead of dividing by zero.
    const double scale = loudest > 0 ? peak / loudest : 0;
    const std::size_t fade = loop ? 0 : std::min<std::size_t>(mix_.size(), kSampleRate / 200);  // 5 ms
    std::vector<std::int16_t> out(mix_.size());
    for (std::size_t i = 0; i < mix_.size(); ++i) {
        double s = mix_[i] * scale;
        const std::size_t fromEnd = mix_.size() - 1 - i;
        // The factor falls from 109/110 to exactly 0 on the last sample; a clip shorter than 110
        // samples fades over its whole length.
        if (fromEnd < fade) s *= static_cast<double>(fromEnd) / static_cast<double>(fade);
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
    }
    return out;
}

}  // namespace bw::soundgen
