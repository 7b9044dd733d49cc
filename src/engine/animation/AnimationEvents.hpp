#pragma once

#include <string_view>

#include "engine/animation/AnimationClip.hpp"

namespace bw {

class GameObject;

// Delivers animation events to the behaviours of the playing object: every behaviour whose
// registered type has the event's operation gets the call.
class AnimationEvents {
public:
    AnimationEvents() = delete;

    // Logs one error per event of `clip` that no behaviour on `object` can take (no such operation,
    // or an argument of the wrong kind); `where` says whose clip it is. Returns the number of errors.
    static int Verify(const GameObject& object, const AnimationClip& clip, std::string_view where);
    static void Send(GameObject& object, const AnimationEvent& event);
};

}  // namespace bw
