#pragma once

#include <chrono>

#include "engine/time/TimeSource.hpp"

namespace bw {

// Real elapsed time between frames, capped so that a stall (a breakpoint, a dragged window) does
// not turn into one huge simulation step.
class DeviceClock final : public TimeSource {
public:
    static constexpr double kMaxDelta = 1.0 / 3.0;
    double NextDelta() override;

private:
    std::chrono::steady_clock::time_point last_{};
    bool started_ = false;
};

}  // namespace bw
