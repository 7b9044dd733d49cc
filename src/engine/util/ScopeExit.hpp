#pragma once

#include <utility>

namespace bw {

// Runs a callable when the scope ends, however it ends (return or exception): the undo half of a
// flag set or a counter raised for the length of a call.
//   ++depth;
//   ScopeExit lower([&] { --depth; });
template <class F>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(F onExit) : onExit_(std::move(onExit)) {}
    ~ScopeExit() { onExit_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F onExit_;
};

}  // namespace bw
