/*
 * Blends between the captured start and the end by eased progress, then adds hop height from raw
 * progress, so the ease does not alter hop timing.
 */
#include "engine/tween/JumpTweenDriver.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/common.hpp>

namespace bw {

JumpTweenDriver::JumpTweenDriver(Getter get, Setter set, const glm::vec3& end, float height, int hops)
    : get_(std::move(get)),
      set_(std::move(set)),
      end_(end),
      from_(end),
      height_(height),
      hops_(std::max(hops, 0)) {}

void JumpTweenDriver::Apply(double raw, double eased, double cycle) {
    const glm::vec3 change = end_ - from_;
    const glm::vec3 start = cycle == 0 ? from_ : from_ + change * static_cast<float>(cycle);
    // Cycle 0 uses end_ itself, as from_ + change may round differently.
    const glm::vec3 stop = cycle == 0 ? end_ : from_ + change * static_cast<float>(cycle + 1);
    glm::vec3 p = glm::mix(start, stop, static_cast<float>(eased));
    if (hops_ > 0 && raw > 0 && raw < 1) {
        const double phase = raw * hops_;
        const double h = phase - std::floor(phase);
        // Peaks at 1 when h is 0.5: with two hops, raw 0.25 gives phase 0.5 and the full height.
        p.y += height_ * static_cast<float>(4 * h * (1 - h));
    }
    set_(p);
}

}  // namespace bw
