#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "engine/time/Routine.hpp"

namespace bw {

// A move that eases in and out (smoothstep) from `start` to `end` over `duration` game seconds. It
// writes its first step at once, in the frame it starts, and one step every frame after; the last
// step leaves exactly `end`. Moves are never stopped by a newer one: two at once both write every
// frame. Run it as a routine of the behaviour that owns the moved object.
class SmoothMove {
public:
    SmoothMove() = delete;

    static Routine Run(glm::vec3 start, glm::vec3 end, double duration, std::function<void(glm::vec3)> set);
    // The eased fraction for a raw fraction `t` (clamped to 0..1).
    static float Ease(double t);
};

}  // namespace bw
