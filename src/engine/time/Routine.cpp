#include "engine/time/Routine.hpp"

#include "engine/object/Engine.hpp"

namespace bw {

bool Routine::Ready() const {
    if (Done()) return false;
    const auto& when = handle_.promise().resumeWhen;
    return !when || when();
}

void Routine::Resume() {
    if (Done()) return;
    handle_.promise().resumeWhen = nullptr;
    handle_.resume();
    RethrowIfFailed();
}

void Routine::RethrowIfFailed() {
    if (handle_ && handle_.promise().error) {
        auto error = std::exchange(handle_.promise().error, nullptr);
        std::rethrow_exception(error);
    }
}

WaitCondition WaitForSeconds(double gameSeconds) {
    const Clock& clock = Engine::Current().GetClock();
    const double due = clock.GameTime() + gameSeconds;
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
    return {[&clock, frame] { return clock.FrameCount() > frame; }};
}

WaitCondition WaitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

}  // namespace bw
