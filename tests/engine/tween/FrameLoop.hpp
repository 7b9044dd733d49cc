#pragma once

#include <functional>

#include "engine/object/Object.hpp"
#include "engine/tween/TweenManager.hpp"

namespace bw {

// An object for tweens to belong to; destroying it kills them.
struct TweenTarget : Object {};

// A float the tests tween, with its getter and setter.
struct TweenedFloat {
    float v = 0;
    auto Get() {
        return [this] { return v; };
    }
    auto Set() {
        return [this](float x) { v = x; };
    }
};

// Runs a TweenManager the way the engine does, in 1/60 s frames of game time summed frame by frame.
// Code a test runs between two Step calls stands for that frame's game code, which runs before the
// tween step: a tween made before the first Step starts at game time 0.
class FrameLoop {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    TweenManager tweens;

    // Runs the tween step of the next frame(s); the first Step is frame 0 at game time 0.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            if (frame_ >= 0) time_ += kFrame;
            ++frame_;
            tweens.Update(time_);
        }
    }
    // Steps until `done` holds after a step; returns that frame, or -1 past `limit` frames.
    int StepUntil(const std::function<bool()>& done, int limit = 100000) {
        for (int i = 0; i < limit; ++i) {
            Step();
            if (done()) return frame_;
        }
        return -1;
    }
    // The last frame stepped (-1 before the first).
    int Frame() const { return frame_; }
    double Time() const { return time_; }

private:
    int frame_ = -1;
    double time_ = 0;
};

}  // namespace bw
