/*
 * Computes the easing curves that the header does not work out in line. Evaluate and
 * EvaluateWithin deal with the ends before calling Curve, so the formulas here need not give
 * exactly 0 or 1 there.
 */
#include "engine/tween/Easing.hpp"

#include <cmath>
#include <numbers>

namespace bw {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;
// The sine is fed 10 * t, so one swing takes 3 / 10 = 0.3 of the tween; the in-out version takes
// 4.5 / 20 = 0.225.
constexpr double kElastic = 2 * kPi / 3;
constexpr double kElasticInOut = 2 * kPi / 4.5;

// Four parabolas that meet at height 1. n equals d squared, so the first reaches 1 exactly at t =
// 1 / d.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        // Centres the parabola on its low point: 0.5 / d to either side adds 0.25 to 0.75, which
        // meets its neighbours at 1.
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

}  // namespace

double Easing::Curve(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear:
        case Ease::InQuad:
        case Ease::OutQuad:
        case Ease::InOutQuad:
        case Ease::InCubic:
        case Ease::OutCubic:
        case Ease::InOutCubic:
            // This does not recurse, because Evaluate works these eases out without calling Curve.
            return Evaluate(ease, t);  // worked out in line there
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(kPi * t)) / 2;
        case Ease::InQuart:
            return Power(t, 4);
        case Ease::OutQuart:
            return 1 - Power(1 - t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return Power(t, 5);
        case Ease::OutQuint:
            return 1 - Power(1 - t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            // Near t = 0 this gives about 2^-10, not 0, which is why the callers test the ends.
            return std::pow(2, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                           : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack:
            // Dips below 0 before rising: t = 0.5 gives about -0.088.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1 + (kBack + 1) * Power(t - 1, 3) + kBack * (t - 1) * (t - 1);
        case Ease::InOutBack:
            return t < 0.5
                       ? (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                       : ((2 * t - 2) * (2 * t - 2) * ((kBackInOut + 1) * (2 * t - 2) + kBackInOut) + 2) / 2;
        case Ease::InElastic:
            return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * kElastic);
        case Ease::OutElastic:
            return std::pow(2, -10 * t) * std::sin((10 * t - 0.75) * kElastic) + 1;
        case Ease::InOutElastic:
            return t < 0.5
                       ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * kElasticInOut)) / 2
                       : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * kElasticInOut)) / 2 + 1;
        case Ease::InBounce:
            // The in-curve is the out-curve turned about the centre, in both time and value.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at double speed, and both formulas give 0.5 at the
            // middle.
            return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only for a value outside the enumerators, which then eases linearly.
    return t;
}

}  // namespace bw
