#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace bw {

// `rotation` turned about world +Y toward facing the horizontal part of `direction`, by at most
// `maxDegrees` (a negative limit turns all the way). Pitch and roll are kept. Without a horizontal
// direction the rotation comes back unchanged.
glm::quat TurnTowards(const glm::quat& rotation, const glm::vec3& direction, float maxDegrees);

}  // namespace bw
