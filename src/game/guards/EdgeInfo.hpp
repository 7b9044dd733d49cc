#pragma once

#include <glm/vec3.hpp>

namespace bw {

// The two sides of an obstacle edge found between two cone rays, in world space; a zero vector
// stands for "no point found on that side".
struct EdgeInfo {
    glm::vec3 pointA{0.0f};
    glm::vec3 pointB{0.0f};
};

}  // namespace bw
