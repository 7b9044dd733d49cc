#include "engine/tween/LookAtTweenDriver.hpp"

#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace bw {

LookAtTweenDriver::LookAtTweenDriver(Getter get, Setter set, EyeGetter eye, const glm::vec3& point)
    : rotation_(std::move(get), std::move(set), glm::quat(1, 0, 0, 0)), eye_(std::move(eye)), point_(point) {}

glm::quat LookAtTweenDriver::Facing(const glm::vec3& direction, const glm::quat& current) {
    const float length = glm::length(direction);
    if (length < 1e-6f) return current;
    const glm::vec3 forward = direction / length;
    // Straight up or down, world up gives no sideways axis; +Z then serves as up.
    const glm::vec3 up = std::abs(forward.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::quatLookAtLH(forward, up);
}

void LookAtTweenDriver::Capture() {
    rotation_.Capture();
    rotation_.SetEnd(Facing(point_ - eye_(), rotation_.From()));
}

}  // namespace bw
