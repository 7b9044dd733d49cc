#include "engine/util/Random.hpp"

#include <algorithm>

namespace bw {

static_assert(sizeof(int) == 4, "Range(int, int) maps 32-bit spans");

Random& Random::Global() {
    static Random global;
    return global;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-shift with rejection: unbiased, and almost always a single draw.
    auto draw = [this] { return static_cast<std::uint32_t>(NextBits() >> 32); };
    std::uint64_t product = static_cast<std::uint64_t>(draw()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;  // 2^32 mod span
        while (low < threshold) {
            product = static_cast<std::uint64_t>(draw()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float min, float max) {
    return Between(min, max, Value());
}

float Random::Between(float min, float max, float t) {
    // This form hits both ends exactly and cannot overflow for wide ranges; rounding in between can
    // still step an ulp outside, hence the clamp.
    const float value = (1.0f - t) * min + t * max;
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

float Random::UnitFromBits(std::uint64_t bits) {
    constexpr float kSteps = static_cast<float>((1u << 24) - 1);
    return static_cast<float>(bits >> 40) / kSteps;
}

}  // namespace bw
