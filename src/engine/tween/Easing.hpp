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
    //
    // The eases of whole powers are worked out in line, the others by a call: every tween eases once
    // a frame, and a call costs the tween step more than these curves.
    [[gnu::always_inline]] static double Evaluate(Ease ease, double t) {
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        return EvaluateWithin(ease, t);
    }

    // The same for t known to be within [0, 1] (and not -0): the curves worked out in line give
    // exactly 0 and 1 at the ends by themselves, so only the others need the ends tested.
    [[gnu::always_inline]] static double EvaluateWithin(Ease ease, double t) {
        switch (ease) {
            case Ease::Linear:
                return t;
            case Ease::InQuad:
                return t * t;
            case Ease::OutQuad:
                return 1 - (1 - t) * (1 - t);
            case Ease::InOutQuad:
                return InOutPower(t, 2);
            case Ease::InCubic:
                return t * t * t;
            case Ease::OutCubic:
                return 1 - Power(1 - t, 3);
            case Ease::InOutCubic:
                return InOutPower(t, 3);
            default:
                if (t <= 0) return 0;
                if (t >= 1) return 1;
                return Curve(ease, t);
        }
    }

private:
    // Whole powers by multiplication: std::pow is a library call.
    static double Power(double x, int p) {
        double r = x;
        for (int i = 1; i < p; ++i) r *= x;
        return r;
    }
    // In-out from an in-curve of power p: the first half is the in-curve squeezed, the second its
    // mirror.
    static double InOutPower(double t, int p) {
        return t < 0.5 ? Power(2 * t, p) / 2 : 1 - Power(2 - 2 * t, p) / 2;
    }
    // The other curves, for t strictly between 0 and 1.
    static double Curve(Ease ease, double t);
};

}  // namespace bw
