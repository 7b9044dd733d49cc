#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace bw {

// A routine that runs across frames (a C++20 coroutine). It starts running at once, up to its first
// wait, and is resumed by the engine after the delayed calls of a frame once its wait is over:
//
//   Routine Review() {
//       co_await WaitForSeconds{1.0};
//       auto info = co_await platform.RequestReview();   // an AsyncResult<T>
//   }
class Routine {
public:
    struct promise_type {
        std::function<bool()> resumeWhen;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    // Whether the current wait is over.
    bool Ready() const;
    // Resumes after a finished wait; rethrows what the routine threw.
    void Resume();
    // Rethrows an exception the routine ended with.
    void RethrowIfFailed();

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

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
        if (!state_->value) throw std::runtime_error(state_->error.empty() ? "operation failed" : state_->error);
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
