/*
 * Capture reads the starting rotation and fixes the turn per axis; Apply then scales that turn, so
 * Capture must come first.
 */
#include "engine/tween/EulerTweenDriver.hpp"

#include <utility>

#include "engine/object/Euler.hpp"

namespace bw {

namespace {
constexpr float kHalfTurnSlack = 1e-3f;
}

EulerTweenDriver::EulerTweenDriver(Getter get, Setter set, const glm::vec3& endDegrees)
    : get_(std::move(get)), set_(std::move(set)), end_(endDegrees) {}

glm::vec3 EulerTweenDriver::ShortestTurn(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 turn;
    for (int axis = 0; axis < 3; ++axis) {
        float d = WrapDegrees180(to[axis] - from[axis]);
        // With the slack, -179.9995 becomes 180.0005, so rounding cannot flip a half turn's
        // direction.
        if (d <= -180.0f + kHalfTurnSlack) d += 360.0f;
        turn[axis] = d;
    }
    return turn;
}

void EulerTweenDriver::Capture() {
    fromRotation_ = get_();
    from_ = QuatToEuler(fromRotation_);
    turn_ = ShortestTurn(from_, end_);
}

void EulerTweenDriver::Apply(double /*raw*/, double eased, double cycle) {
    // The captured quaternion is written back as it was, without a round trip through Euler
    // angles.
    if (cycle == 0 && eased == 0) {
        set_(fromRotation_);
    } else if (cycle == 0 && eased == 1) {
        set_(EulerToQuat(end_));
    } else {
        // Later cycles continue the turn: 90 degrees at cycle 1, eased 0.5, adds 135.
        set_(EulerToQuat(from_ + turn_ * static_cast<float>(cycle + eased)));
    }
}

}  // namespace bw
