#pragma once

#include <coroutine>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/time/Routine.hpp"

namespace bw {

// The result of an asynchronous operation (a platform request, a worker's job). It may be completed
// from any thread; a routine that awaits it resumes on the main thread on a later frame.
template <class T>
class AsyncResult {
public:
    AsyncResult() : state_(std::make_shared<State>()) {}

    void Complete(T value) {
        std::lock_guard lock(state_->mutex);
        state_->value = std::move(value);
        state_->done = true;
    }
    void Fail(std::string message) {
        std::lock_guard lock(state_->mutex);
        state_->error = std::move(message);
        state_->done = true;
    }
    bool IsDone() const {
        std::lock_guard lock(state_->mutex);
        return state_->done;
    }
    bool Failed() const {
        std::lock_guard lock(state_->mutex);
        return state_->done && !state_->value.has_value();
    }
    std::string Error() const {
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }
    // The value; throws std::runtime_error with the failure message when it failed.
    T Get() const {
        std::lock_guard lock(state_->mutex);
        if (!state_->value)
            throw std::runtime_error(state_->error.empty() ? "operation failed" : state_->error);
        return *state_->value;
    }

    bool await_ready() const { return IsDone(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        auto state = state_;
        h.promise().resumeWhen = [state] {
            std::lock_guard lock(state->mutex);
            return state->done;
        };
    }
    T await_resume() const { return Get(); }

private:
    struct State {
        mutable std::mutex mutex;
        bool done = false;
        std::optional<T> value;
        std::string error;
    };
    std::shared_ptr<State> state_;
};

}  // namespace bw
