#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationEvent.hpp"

namespace bw {

// A named stretch of animation. Models are animated procedurally, so a clip is only its name, its
// length and the events on its timeline (sorted by time).
struct AnimationClip {
    std::string name;
    double length = 1;  // seconds, > 0
    bool loop = false;
    std::vector<AnimationEvent> events;
};

}  // namespace bw
