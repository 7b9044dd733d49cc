/*
 * Checks which way a turn between two Euler angles goes when it is close to half a turn.
 */
#include "engine/tween/EulerTweenDriver.hpp"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(EulerTweenDriverTest, AHalfTurnReadBackAHairShortStillGoesThePositiveWay) {
    struct Case {
        float from, to, turn;
    };
    // 180.0005 is kept although the other way is slightly shorter; 180.01 is past the tolerance
    // and becomes -179.99.
    const Case cases[] = {{179.9995f, 360, 180.0005f},
                          {180, 0, 180},
                          {0, 180, 180},
                          {90, 269.9995f, 179.9995f},
                          {90, 270.01f, -179.99f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        EXPECT_NEAR(EulerTweenDriver::ShortestTurn({0, c.from, 0}, {0, c.to, 0}).y, c.turn, 1e-4f);
    }
}

}  // namespace
}  // namespace bw
