#pragma once

#include <glm/vec2.hpp>

namespace bw {

// An axis-aligned rectangle by its corners (min: left-bottom, max: right-top).
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    // Half-open, so that a point on the edge between two touching rectangles is in exactly one.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }

    bool operator==(const UiRect&) const = default;
};

}  // namespace bw
