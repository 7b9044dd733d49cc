#pragma once

#include <algorithm>
#include <cstddef>

#include "engine/animation/AnimationClip.hpp"
#include "engine/time/Clock.hpp"

namespace bw {

// Where a clip is on its timeline, and which of its events the current pass has fired. Each pass
// over an event's time fires it once: a looping clip fires it on every loop, a clip that ends
// fires it once. Time compares with the clock's slack, so an event at 0.5 s fires on the 30th frame
// of 1/60 s although 30 such frames do not sum to exactly 0.5.
class ClipPlayback {
public:
    // From the clip's start; the clip must outlive the playback or the next Start/Clear.
    void Start(const AnimationClip& clip) {
        clip_ = &clip;
        time_ = 0;
        passStart_ = 0;
        next_ = 0;
    }
    void Clear() { clip_ = nullptr; }

    const AnimationClip* Clip() const { return clip_; }
    // Seconds since Start, across loops.
    double Time() const { return time_; }
    // Position in the clip from 0 to 1: loops wrap, an ended clip stays at 1.
    double NormalizedTime() const {
        if (clip_ == nullptr) return 0;
        const double position = (time_ - passStart_) / clip_->length;
        return clip_->loop ? std::clamp(position, 0.0, 1.0) : std::min(position, 1.0);
    }
    // A clip that does not loop has played through.
    bool Ended() const {
        return clip_ != nullptr && !clip_->loop && time_ + Clock::kEpsilon >= clip_->length;
    }

    // Moves on by `dt` seconds and fires the events passed, in time order, through
    // `fire(const AnimationEvent&) -> bool`. When `fire` returns false (its owner started something
    // else from inside the event) Advance returns false at once and leaves the playback alone.
    template <class Fire>
    bool Advance(double dt, Fire&& fire) {
        if (clip_ == nullptr) return true;
        time_ += dt;
        for (;;) {
            const std::vector<AnimationEvent>& events = clip_->events;
            const double local = time_ - passStart_;
            while (next_ < events.size() && events[next_].time <= local + Clock::kEpsilon) {
                if (!fire(events[next_++])) return false;
            }
            if (!clip_->loop || local + Clock::kEpsilon < clip_->length) return true;
            // This pass is over; the next one starts where it ended.
            passStart_ += clip_->length;
            next_ = 0;
        }
    }

private:
    const AnimationClip* clip_ = nullptr;
    double time_ = 0;
    double passStart_ = 0;  // time at which the current loop began
    std::size_t next_ = 0;  // first event of the current pass not yet fired
};

}  // namespace bw
