#pragma once

#include <cstdint>

namespace bw {

// The usual easing curves. Out-quad is the default for tweens; sequences default to linear so that
// their children keep their own timing.
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
public:
    static constexpr Ease kDefault = Ease::OutQuad;
    static constexpr int kCount = static_cast<int>(Ease::InOutBounce) + 1;

    // Eased progress for t in [0, 1]. Exactly 0 at t <= 0 and exactly 1 at t >= 1, so that a tween's
    // last frame leaves its end value; Back and Elastic overshoot in between.
    static double Evaluate(Ease ease, double t);
};

}  // namespace bw
