/*
 * Checks a suspended coroutine's wait, resumes it and passes its exception on to the caller.
 */
#include "engine/time/Routine.hpp"

namespace bw {

bool Routine::Ready() const {
    if (Done()) return false;
    const auto& when = handle_.promise().resumeWhen;
    return !when || when();
}

void Routine::Resume() {
    if (Done()) return;
    // Cleared before resuming, because the body stores its next condition while it runs.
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

}  // namespace bw
