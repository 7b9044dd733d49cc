#pragma once

#include <cstdint>
#include <functional>

#include "engine/object/Object.hpp"
#include "engine/object/Ref.hpp"
#include "engine/tween/Easing.hpp"
#include "engine/tween/TweenHandle.hpp"

namespace bw {

// The setters a tween and a sequence share, each returning the handle it was called on so that
// they chain:
//   tweens.To(get, set, 1.0f, 0.3).SetEase(Ease::OutBack).OnComplete([this] { ... });
// Every setter does nothing on an inactive handle.
template <class Self>
class TweenSettings : public TweenHandle {
public:
    // A tween eases its value; a sequence its own time (linear unless set).
    Self& SetEase(Ease ease);
    // count: number of cycles, -1 for endless. Incremental applies to values, not to look-at, and
    // counts as Restart for a sequence. Fixed once a tween has been given to a sequence.
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs after each step, once the values have been written.
    Self& OnUpdate(std::function<void()> callback);
    // Runs once, after the step that left the end values.
    Self& OnComplete(std::function<void()> callback);
    // The tween or sequence dies silently (no callback, no further write) once `target` is destroyed.
    Self& SetTarget(Ref<Object> target);
    // Stops and resumes the clock. Ignored on a sequence's child.
    Self& Pause();
    Self& Play();

protected:
    TweenSettings() = default;
    TweenSettings(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : TweenHandle(manager, index, generation) {}

private:
    Self& This() { return static_cast<Self&>(*this); }
};

class Tween;
class Sequence;
extern template class TweenSettings<Tween>;
extern template class TweenSettings<Sequence>;

}  // namespace bw
