/*
 * Converts between Euler angles in degrees and quaternions, and wraps angles into fixed ranges.
 * QuatToEuler undoes the turn order of EulerToQuat by reading rotation matrix entries, then wraps
 * each result with WrapDegrees360.
 */
#include "engine/object/Euler.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

namespace bw {

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

float WrapDegrees360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here.
    if (d < 0) d += 360.0f;
    // A tiny negative such as -1e-9 rounds to exactly 360 in the addition above; this brings it to
    // 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

float WrapDegrees180(float degrees) {
    float d = WrapDegrees360(degrees);
    return d > 180.0f ? d - 360.0f : d;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // glm matrices are column-major: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    // With this turn order, row 1, column 2 holds -sin(pitch). Rounding may push it just past 1,
    // where asin would give NaN.
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; keep roll at 0.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    return {WrapDegrees360(glm::degrees(x)), WrapDegrees360(glm::degrees(y)),
            WrapDegrees360(glm::degrees(z))};
}

}  // namespace bw
