#pragma once

#include <cstdint>

namespace bw {

// Frame clock. Game time is scaled seconds since the process started and keeps running across scene
// loads; unscaled time follows the device (or the manual source) regardless of the time scale.
class Clock {
public:
    static constexpr double kFixedStep = 0.02;
    // Deadlines compare with this slack so that sums of 1/60 s frames meet exact end times.
    static constexpr double kEpsilon = 1e-7;

    // Starts a frame that lasted `unscaledDelta` seconds.
    void BeginFrame(double unscaledDelta);
    // Advances the fixed clock by one step if it lags game time; returns false when caught up.
    bool BeginFixedStep();
    void EndFixedSteps() { inFixedStep_ = false; }

    double GameTime() const { return inFixedStep_ ? fixedTime_ : time_; }
    double UnscaledTime() const { return unscaledTime_; }
    // During fixed steps this is the fixed step, as FixedUpdate code expects.
    double DeltaTime() const { return inFixedStep_ ? kFixedStep : delta_; }
    double UnscaledDeltaTime() const { return unscaledDelta_; }
    double FixedTime() const { return fixedTime_; }
    double FixedDeltaTime() const { return kFixedStep; }
    double TimeScale() const { return timeScale_; }
    void SetTimeScale(double scale);
    std::int64_t FrameCount() const { return frameCount_; }
    bool InFixedStep() const { return inFixedStep_; }

private:
    double time_ = 0;
    double unscaledTime_ = 0;
    double delta_ = 0;
    double unscaledDelta_ = 0;
    double fixedTime_ = 0;
    double timeScale_ = 1;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace bw
