#pragma once

#include <glm/vec2.hpp>

namespace bw {

// Where a finger is in its life on the screen, as seen by one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger on the screen during a frame. Positions are screen pixels, origin at the bottom left,
// y up (the front end flips the device's y).
struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};  // since the last frame; zero on Began
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace bw
