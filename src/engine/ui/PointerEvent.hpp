#pragma once

#include <glm/vec2.hpp>

namespace bw {

// What a pointer handler is told. Positions are screen pixels (origin at the bottom left).
struct PointerEvent {
    int pointerId = -1;  // -1: the mouse; touches: their finger id
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};  // since the last event of this pointer
    glm::vec2 pressPosition{0.0f};
};

}  // namespace bw
