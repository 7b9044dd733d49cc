/*
 * Checks the easing curves in three ways: exact end points for all of them, hand-computed values
 * for a selection, and the symmetry that ties the In, Out and InOut forms of a family together.
 */
#include "engine/tween/Easing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace bw {
namespace {

// Relies on the enum values running from 0 without gaps up to kCount - 1.
Ease EaseAt(int i) {
    return static_cast<Ease>(i);
}

// Compared exactly, since a formula alone can miss its ends: 2^(10(t - 1)) gives 1/1024 at t = 0,
// not 0. Progress outside 0..1 is clamped.
TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < Easing::kCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Easing::Evaluate(EaseAt(i), 0.0), 0.0);
        EXPECT_EQ(Easing::Evaluate(EaseAt(i), 1.0), 1.0);
        EXPECT_EQ(Easing::Evaluate(EaseAt(i), -0.5), 0.0);
        EXPECT_EQ(Easing::Evaluate(EaseAt(i), 1.5), 1.0);
    }
}

TEST(EasingTest, KnownValues) {
    struct Case {
        Ease ease;
        double t;
        double expected;
    };
    // InBack is (c1 + 1)t^3 - c1 t^2, which at 0.5 is about -0.088: curves may leave the 0..1
    // range between their ends.
    const double c1 = 1.70158;
    // For example, InOutCubic at 0.75 is 1 - (2 * 0.25)^3 / 2 = 0.9375, and InCirc at 0.6 is 1 -
    // sqrt(1 - 0.36) = 0.2.
    const Case cases[] = {
        {Ease::Linear, 0.3, 0.3},
        {Ease::InQuad, 0.5, 0.25},
        {Ease::OutQuad, 0.5, 0.75},
        {Ease::InOutQuad, 0.25, 0.125},
        {Ease::InCubic, 0.5, 0.125},
        {Ease::OutCubic, 0.5, 0.875},
        {Ease::InOutCubic, 0.75, 0.9375},
        {Ease::InQuart, 0.5, 0.0625},
        {Ease::OutQuint, 0.5, 1 - 1.0 / 32},
        {Ease::InSine, 0.5, 1 - std::sqrt(0.5)},
        {Ease::OutSine, 0.5, std::sqrt(0.5)},
        {Ease::InOutSine, 0.5, 0.5},
        {Ease::InExpo, 0.5, 1.0 / 32},
        {Ease::OutExpo, 0.1, 0.5},
        {Ease::InCirc, 0.6, 0.2},
        {Ease::OutCirc, 0.4, 0.8},
        {Ease::InBack, 0.5, (c1 + 1) / 8 - c1 / 4},
        {Ease::OutBounce, 0.5, 0.765625},
        {Ease::OutBounce, 1 / 2.75, 1.0},
        {Ease::InBounce, 0.5, 0.234375},
        {Ease::OutElastic, 0.1, 1 + 0.5 * std::sin(std::numbers::pi / 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-9);
    }
}

// In, Out and InOut of a family come in threes in the enum, after Linear.
TEST(EasingTest, OutMirrorsInAndInOutIsPointSymmetric) {
    // The bound family + 2 keeps the InOut index inside the enum.
    for (int family = 1; family + 2 < Easing::kCount; family += 3) {
        const Ease in = EaseAt(family), out = EaseAt(family + 1), inOut = EaseAt(family + 2);
        SCOPED_TRACE(family);
        EXPECT_NEAR(Easing::Evaluate(inOut, 0.5), 0.5, 1e-9);
        for (double t = 0.05; t < 1; t += 0.1) {
            EXPECT_NEAR(Easing::Evaluate(out, t), 1 - Easing::Evaluate(in, 1 - t), 1e-9) << t;
            EXPECT_NEAR(Easing::Evaluate(inOut, t), 1 - Easing::Evaluate(inOut, 1 - t), 1e-9) << t;
        }
    }
}

}  // namespace
}  // namespace bw
