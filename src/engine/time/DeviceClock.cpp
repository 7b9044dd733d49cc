/*
 * Measures the time between successive calls; the first returns 0.
 */
#include "engine/time/DeviceClock.hpp"

#include <algorithm>

namespace bw {

double DeviceClock::NextDelta() {
    auto now = std::chrono::steady_clock::now();
    if (!started_) {
        started_ = true;
        last_ = now;
        return 0.0;
    }
    double delta = std::chrono::duration<double>(now - last_).count();
    // Stores the unclamped time, so a stall's excess is dropped, not repaid later.
    last_ = now;
    return std::clamp(delta, 0.0, kMaxDelta);
}

}  // namespace bw
