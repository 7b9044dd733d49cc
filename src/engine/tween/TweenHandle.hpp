#pragma once

#include <cstdint>

namespace bw {

class TweenManager;

// How a looping tween or sequence starts its next cycle: from the beginning again, by playing back
// the way it came, or (values only) from where the previous cycle ended.
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

// Weak reference to a tween or sequence owned by a TweenManager: a pool slot and the generation it
// had when the tween was made. It reads as inactive once the tween completes or is killed, also
// after the slot has been reused, and every call on an inactive handle does nothing. A handle must
// not outlive its manager.
class TweenHandle {
public:
    TweenHandle() = default;

    // Alive: neither completed nor killed. A sequence's children are alive while the sequence is.
    bool IsActive() const;
    // Alive and not paused (for a child: its sequence is playing).
    bool IsPlaying() const;
    // Game seconds of one cycle, or of all loops (infinite when endless).
    double Duration(bool includeLoops = true) const;
    // Game seconds played, across all loops or within the current one.
    double Elapsed(bool includeLoops = true) const;
    // Stops the tween. With `complete` it first jumps to its end (the end of the current cycle when
    // endless), writing the end value and running its completion. Called from the tween's own
    // callback, the jump happens right after that callback's step. Ignored on a sequence's child.
    void Kill(bool complete = false);

    bool operator==(const TweenHandle& other) const = default;

protected:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}

    TweenManager* manager_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace bw
