#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace bw {

// Euler angles in degrees, applied roll (Z) first, then pitch (X), then yaw (Y): q = qY * qX * qZ.
// Yaw 0 faces +Z and yaw 90 faces +X; positive pitch tips the forward vector down.
glm::quat EulerToQuat(const glm::vec3& degrees);
// Each angle in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& q);
// An angle in degrees wrapped into [0, 360).
float WrapDegrees360(float degrees);
// An angle in degrees wrapped into (-180, 180].
float WrapDegrees180(float degrees);

}  // namespace bw
