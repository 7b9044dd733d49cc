/*
 * Builds wait conditions that fix their deadline or frame number when created, not when awaited,
 * and then compare it with the current engine's clock.
 */
#include "engine/time/WaitCondition.hpp"

#include "engine/object/Engine.hpp"

namespace bw {

WaitCondition WaitForSeconds(double gameSeconds) {
    const Clock& clock = Engine::Current().GetClock();
    const double due = clock.GameTime() + gameSeconds;
    // The clock is held by reference, so it must outlive the wait.
    return {[&clock, due] { return clock.GameTime() >= due - Clock::kEpsilon; }};
}

WaitCondition WaitForSecondsUnscaled(double seconds) {
    const Clock& clock = Engine::Current().GetClock();
    const double due = clock.UnscaledTime() + seconds;
    return {[&clock, due] { return clock.UnscaledTime() >= due - Clock::kEpsilon; }};
}

WaitCondition NextFrame() {
    const Clock& clock = Engine::Current().GetClock();
    const auto frame = clock.FrameCount();
    // Strictly greater, so a wait made in frame 7 ends in frame 8.
    return {[&clock, frame] { return clock.FrameCount() > frame; }};
}

WaitCondition WaitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}

}  // namespace bw
