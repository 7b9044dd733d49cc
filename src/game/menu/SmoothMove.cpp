/*
 * Drives a position from start to end by adding each frame's share of the duration to a raw
 * fraction and passing the eased result to a setter.
 */
#include "game/menu/SmoothMove.hpp"

#include <algorithm>

#include "engine/object/Behaviour.hpp"
#include "engine/time/WaitCondition.hpp"

namespace bw {

float SmoothMove::Ease(double t) {
    const double c = std::clamp(t, 0.0, 1.0);
    // The curve is flat at both ends: 0.25 gives 0.1875 - 0.03125 = 0.15625, while 0.5 stays 0.5.
    return static_cast<float>(3 * c * c - 2 * c * c * c);
}

Routine SmoothMove::Run(glm::vec3 start, glm::vec3 end, double duration, std::function<void(glm::vec3)> set) {
    double t = 0;
    while (true) {
        // A zero or negative duration counts as a full step, which avoids the division and writes
        // the end at once. An overshoot such as 1.03 is harmless because Ease clamps it to 1.
        t += duration > 0 ? Behaviour::DeltaTime() / duration : 1.0;
        set(start + (end - start) * Ease(t));
        co_await NextFrame();
        if (t > 1) co_return;
    }
}

}  // namespace bw
