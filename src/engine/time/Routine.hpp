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

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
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

}  // namespace bw
