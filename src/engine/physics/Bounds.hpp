/*
 * Stores two opposite corners and derives centre and size from them. Both tests count touching
 * faces, so boxes that end and start at x = 1 intersect; they expect min <= max on each axis.
 */
#pragma once

#include <glm/vec3.hpp>

namespace bw {

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    bool Intersects(const Bounds& other) const {
        return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
               min.z <= other.max.z && max.z >= other.min.z;
    }
};

}  // namespace bw
