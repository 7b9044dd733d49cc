#pragma once

#include <functional>

#include "engine/object/Object.hpp"
#include "engine/object/Ref.hpp"
#include "engine/tween/Easing.hpp"
#include "engine/tween/TweenHandle.hpp"

namespace bw {

// Handle to one tween, made by a TweenManager. Setters chain:
//   tweens.To(get, set, 1.0f, 0.3).SetEase(Ease::OutBack).OnComplete([this] { ... });
class Tween : public TweenHandle {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // count: number of cycles, -1 for endless. Incremental applies to values, not to look-at.
    // Fixed once the tween has been given to a sequence.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs after each step, once the value has been written.
    Tween& OnUpdate(std::function<void()> callback);
    // Runs once, after the step that left the end value.
    Tween& OnComplete(std::function<void()> callback);
    // The tween dies silently (no callback, no further write) once `target` is destroyed.
    Tween& SetTarget(Ref<Object> target);
    // Stops and resumes the tween's clock. Ignored on a sequence's child.
    Tween& Pause();
    Tween& Play();

private:
    friend class TweenManager;
    using TweenHandle::TweenHandle;
};

}  // namespace bw
