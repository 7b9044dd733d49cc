#pragma once

#include <functional>

#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenSettings.hpp"

namespace bw {

// Handle to a sequence: tweens, intervals and callbacks laid out on one timeline, made by
// TweenManager::CreateSequence. A tween given to a sequence is driven by it from then on; its
// values are read when the sequence's time reaches its place, so each child starts from where the
// earlier ones left off. When one frame passes several places, they are run in order of their
// start times. Build the sequence before its first step: once it has started, additions are ignored,
// as are tweens that have already started, sequences, and tweens in another sequence.
//
// With loops, Restart rewinds the children to their start before each cycle and Yoyo plays every
// other cycle backwards; callbacks run whenever the play head crosses them, in either direction,
// but not twice at a turning point. Incremental counts as Restart for a sequence. An endless child
// plays one cycle. A destroyed target (the sequence's or any child's) kills the whole sequence.
// Its other setters are TweenSettings'.
class Sequence : public TweenSettings<Sequence> {
public:
    Sequence() = default;

    // Places `tween` at the current end of the sequence.
    Sequence& Append(const Tween& tween);
    // Places `tween` at the start of the tween or interval added last.
    Sequence& Join(const Tween& tween);
    // Places `tween` at `time` seconds from the start; the sequence grows to cover it.
    Sequence& Insert(double time, const Tween& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(double time, std::function<void()> callback);

private:
    friend class TweenManager;
    Sequence(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : TweenSettings(manager, index, generation) {}
};

}  // namespace bw
