#pragma once

#include <cstdint>
#include <random>

namespace bw {

// The game's one seedable generator. Results depend only on the seed and the sequence of calls, on
// every platform and standard library: the raw 64-bit engine output is mapped to ranges here rather
// than through the standard distributions, whose results are implementation-defined.
class Random {
public:
    static constexpr std::uint64_t kDefaultSeed = std::mt19937_64::default_seed;

    explicit Random(std::uint64_t seed = kDefaultSeed) : engine_(seed) {}

    // The process-wide generator all game randomness goes through; main thread only. The headless
    // runner seeds it from --seed.
    static Random& Global();

    void Seed(std::uint64_t seed) { engine_.seed(seed); }

    // Integer in [min, max), unbiased; min when max <= min.
    int Range(int min, int max);
    // Float in [min, max], both ends included; the arguments may come in either order.
    float Range(float min, float max);
    // Float in [0, 1], both ends included.
    float Value() { return UnitFromBits(NextBits()); }

    std::uint64_t NextBits() { return engine_(); }

    // The mapping Value() applies: the top 24 bits spread evenly over [0, 1], all ones giving 1.
    static float UnitFromBits(std::uint64_t bits);
    // The mapping Range(float, float) applies to a Value(): t = 0 gives min and t = 1 gives max exactly.
    static float Between(float min, float max, float t);

private:
    std::mt19937_64 engine_;
};

}  // namespace bw
