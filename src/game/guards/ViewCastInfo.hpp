#pragma once

#include <glm/vec3.hpp>

namespace bw {

// What one ray of a vision cone met.
struct ViewCastInfo {
    bool hit = false;       // it met an obstacle
    glm::vec3 point{0.0f};  // world position where it ended
    float dst = 0.0f;       // its length up to `point`
    float angle = 0.0f;     // the world yaw it was cast at, in degrees
};

}  // namespace bw
