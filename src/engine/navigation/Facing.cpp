/*
 * Compares two headings, measured from +Z toward +X, and applies the limited difference as a yaw.
 */
#include "engine/navigation/Facing.hpp"

#include <algorithm>
#include <cmath>

#include "engine/object/Euler.hpp"

namespace bw {

glm::quat TurnTowards(const glm::quat& rotation, const glm::vec3& direction, float maxDegrees) {
    // With almost no horizontal length, atan2 would yield a meaningless heading.
    if (direction.x * direction.x + direction.z * direction.z < 1e-12f) return rotation;
    const float desired = glm::degrees(std::atan2(direction.x, direction.z));
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    const float current = glm::degrees(std::atan2(forward.x, forward.z));
    float turn = WrapDegrees180(desired - current);
    if (maxDegrees >= 0) turn = std::clamp(turn, -maxDegrees, maxDegrees);
    // Multiplying on the left turns about the world's axis, not the object's own.
    return glm::normalize(glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)) * rotation);
}

}  // namespace bw
