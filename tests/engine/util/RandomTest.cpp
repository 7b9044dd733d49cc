/*
 * Checks a seedable random generator: a seed fixes the whole sequence, integer draws exclude the
 * upper bound while float draws may reach both, and integer draws are spread evenly. The
 * generators start from fixed seeds, so the statistical checks do not vary from run to run. The
 * exact ends of the float mapping are tested through the static UnitFromBits and Between, because
 * random draws would hardly ever hit them.
 */
#include "engine/util/Random.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace bw {
namespace {

// A mixed run of every kind of call, as a replay would make them.
std::vector<double> Draw(Random& random) {
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(random.Range(0, 100));
        out.push_back(random.Range(-1.0f, 1.0f));
        out.push_back(random.Value());
        // Shifted down to 53 bits, which a double holds exactly; a full 64-bit value would be
        // rounded and could hide a difference.
        out.push_back(static_cast<double>(random.NextBits() >> 11));
    }
    return out;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    Random a(42);
    Random b(42);
    Random other(43);
    const std::vector<double> first = Draw(a);
    EXPECT_EQ(first, Draw(b));
    EXPECT_NE(first, Draw(other));

    // The first Draw took 200 values from this generator, so matching that run again needs its
    // whole state to be reset.
    a.Seed(42);
    EXPECT_EQ(Draw(a), first) << "reseeding restarts the sequence";
}

struct IntRange {
    int min;
    int max;
};

TEST(RandomTest, IntRangeStaysInHalfOpenRangeAndReachesBothEnds) {
    const std::vector<IntRange> ranges = {{0, 10},
                                          {-5, 5},
                                          {-3, -1},
                                          {7, 8},
                                          {INT_MIN, INT_MAX},
                                          {INT_MIN, INT_MIN + 2},
                                          {INT_MAX - 2, INT_MAX}};
    Random random(7);
    for (const IntRange& r : ranges) {
        // Widened before the subtraction, because INT_MAX - INT_MIN is 2^32 - 1 and overflows an
        // int.
        const std::int64_t span = static_cast<std::int64_t>(r.max) - r.min;
        bool sawMin = false;
        bool sawLast = false;
        for (int i = 0; i < 2000; ++i) {
            const int v = random.Range(r.min, r.max);
            ASSERT_GE(v, r.min) << r.min << ".." << r.max;
            ASSERT_LT(v, r.max) << r.min << ".." << r.max;
            sawMin |= v == r.min;
            sawLast |= v == r.max - 1;
        }
        // Only narrow spans must show both ends. Of 10 values, a given one is missed by all 2000
        // draws with a chance of 0.9^2000, about 3e-92, whereas on the full int range a hit on
        // either end would be a rare accident.
        if (span <= 10) {
            EXPECT_TRUE(sawMin) << r.min << ".." << r.max;
            EXPECT_TRUE(sawLast) << r.min << ".." << r.max;
        }
    }
}

TEST(RandomTest, IntRangeWithMaxNotAboveMinGivesMin) {
    // Equal bounds count as an empty range, not an error. The last pair is reversed across the
    // whole int range, where max - min does not fit an int.
    const std::vector<IntRange> ranges = {{5, 5}, {5, 3}, {0, -1}, {INT_MAX, INT_MIN}};
    Random random(7);
    for (const IntRange& r : ranges) EXPECT_EQ(random.Range(r.min, r.max), r.min) << r.min << ".." << r.max;
}

TEST(RandomTest, IntRangeIsRoughlyUniform) {
    constexpr int kDraws = 60000;
    Random random(12345);
    std::array<int, 6> counts{};
    for (int i = 0; i < kDraws; ++i) ++counts[random.Range(0, 6)];
    for (int face = 0; face < 6; ++face) {
        EXPECT_NEAR(counts[face], kDraws / 6, 400) << "face " << face;  // about 4.4 standard deviations
    }
}

// A span of 3 * 2^30 is where reducing 32 random bits by modulo goes wrong: the lowest third
// would come up half of the time instead of a third.
TEST(RandomTest, IntRangeHasNoModuloBiasOnWideSpans) {
    constexpr int kDraws = 30000;
    Random random(99);
    int lowThird = 0;
    // The range starts at -2^31, so the values below -2^30 are its first 2^30, one third of the
    // span. Each comparison adds 0 or 1. Under modulo, the 2^32 possible inputs would cover these
    // values twice and the rest once.
    for (int i = 0; i < kDraws; ++i) lowThird += random.Range(INT_MIN, 1 << 30) < -(1 << 30);
    // One standard deviation is about 0.0027 here, so 0.02 leaves ample room for chance yet stays
    // far below the 0.17 between a third and a half.
    EXPECT_NEAR(static_cast<double>(lowThird) / kDraws, 1.0 / 3.0, 0.02);
}

TEST(RandomTest, UnitMappingCoversBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(~std::uint64_t{0}), 1.0f);
    // On the 64-bit scale 2^40 is 2^-24 of the whole, which is the gap between 1.0f and the next
    // float below it, so this step must still show in the result.
    EXPECT_LT(Random::UnitFromBits(~std::uint64_t{0} - (std::uint64_t{1} << 40)), 1.0f);
    EXPECT_GT(Random::UnitFromBits(std::uint64_t{1} << 40), 0.0f);
}

struct FloatRange {
    float min;
    float max;
};

TEST(RandomTest, FloatRangeIncludesBothEndsExactly) {
    const std::vector<FloatRange> ranges = {
        {0.0f, 1.0f},   {-2.5f, 2.5f},
        {0.1f, 0.3f},   {5.0f, 1.0f},
        {3.0f, 3.0f},   {1e-3f, 1e7f},
        {-7.3f, -7.1f}, {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}};
    // Factor 0 gives the first bound and 1 the second, even when they are reversed, as in {5, 1}.
    // For the pair spanning all finite floats, max - min overflows to infinity, so a plain min +
    // (max - min) * t would fail there.
    for (const FloatRange& r : ranges) {
        EXPECT_EQ(Random::Between(r.min, r.max, 0.0f), r.min) << r.min << ".." << r.max;
        EXPECT_EQ(Random::Between(r.min, r.max, 1.0f), r.max) << r.min << ".." << r.max;
    }
}

TEST(RandomTest, FloatRangeStaysWithinBounds) {
    const std::vector<FloatRange> ranges = {{0.0f, 1.0f}, {-2.5f, 2.5f}, {0.1f, 0.3f},
                                            {5.0f, 1.0f}, {3.0f, 3.0f},  {-7.3f, -7.1f}};
    Random random(3);
    for (const FloatRange& r : ranges) {
        // Reversed float bounds are drawn from as a range, unlike reversed int bounds, which give
        // min; hence the sorting before the comparison.
        const float lo = std::min(r.min, r.max);
        const float hi = std::max(r.min, r.max);
        for (int i = 0; i < 5000; ++i) {
            const float v = random.Range(r.min, r.max);
            ASSERT_GE(v, lo) << r.min << ".." << r.max;
            ASSERT_LE(v, hi) << r.min << ".." << r.max;
        }
    }
    for (int i = 0; i < 5000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomTest, GlobalIsOneSharedGenerator) {
    // The seed set through one call of Global governs the draw made through the next, which shows
    // that the state is shared. It stays changed for whatever uses the generator later in the same
    // process.
    Random::Global().Seed(5);
    const int first = Random::Global().Range(0, 1000000);
    Random::Global().Seed(5);
    EXPECT_EQ(Random::Global().Range(0, 1000000), first);
    EXPECT_EQ(&Random::Global(), &Random::Global());
}

}  // namespace
}  // namespace bw
