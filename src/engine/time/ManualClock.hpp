#pragma once

#include "engine/time/TimeSource.hpp"

namespace bw {

// Deterministic frames of a fixed length (1/60 s unless told otherwise); tests may change the step.
class ManualClock final : public TimeSource {
public:
    static constexpr double kDefaultStep = 1.0 / 60.0;
    explicit ManualClock(double step = kDefaultStep) : step_(step) {}
    double NextDelta() override { return step_; }
    void SetStep(double step) { step_ = step; }
    double Step() const { return step_; }

private:
    double step_;
};

}  // namespace bw
