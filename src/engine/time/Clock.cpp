/*
 * Advances scaled and unscaled time once per frame, after which repeated BeginFixedStep calls let
 * fixed time catch up with scaled time.
 */
#include "engine/time/Clock.hpp"

#include <cassert>

namespace bw {

void Clock::BeginFrame(double unscaledDelta) {
    assert(unscaledDelta >= 0);
    unscaledDelta_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    delta_ = unscaledDelta * timeScale_;
    time_ += delta_;
    ++frameCount_;
}

bool Clock::BeginFixedStep() {
    // From zero, a 0.05 s frame allows steps to 0.02 and 0.04; 0.06 is refused.
    if (fixedTime_ + kFixedStep > time_ + kEpsilon) {
        inFixedStep_ = false;
        return false;
    }
    fixedTime_ += kFixedStep;
    inFixedStep_ = true;
    return true;
}

void Clock::SetTimeScale(double scale) {
    timeScale_ = scale < 0 ? 0 : scale;
}

}  // namespace bw
