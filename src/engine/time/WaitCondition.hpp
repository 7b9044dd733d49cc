#pragma once

#include <coroutine>
#include <functional>

#include "engine/time/Routine.hpp"

namespace bw {

// Common waits. Each sets the condition the engine checks once per frame.
struct WaitCondition {
    std::function<bool()> ready;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().resumeWhen = ready; }
    void await_resume() const noexcept {}
};
WaitCondition WaitForSeconds(double gameSeconds);
WaitCondition WaitForSecondsUnscaled(double seconds);
WaitCondition NextFrame();
WaitCondition WaitUntil(std::function<bool()> condition);

}  // namespace bw
