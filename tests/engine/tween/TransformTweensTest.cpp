/*
 * Checks the tweens that move, turn and scale a Transform, mostly by stepping a FrameLoop until
 * the tween ends and comparing the final pose. End poses are largely compared exactly, so a tween
 * has to write its target itself and not a sum that rounds near it. Turns are also followed frame
 * by frame, because the final rotation alone cannot tell which way they went.
 */
#include "engine/tween/TransformTweens.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/object/Euler.hpp"
#include "engine/object/Transform.hpp"
#include "engine/tween/FrameLoop.hpp"
#include "engine/tween/TweenManager.hpp"

namespace bw {
namespace {

// Forward along +z is 0 and along +x is 90. The result lies in -180..180 and jumps by 360 where it
// passes the half turn, which YawTracker allows for.
float Yaw(const Transform& t) {
    const glm::vec3 f = t.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Follows the yaw frame by frame and adds up how far it turned, with sign.
struct YawTracker {
    float last;
    float swept = 0;
    float largestStep = 0;
    void Add(float yaw) {
        // Wraps the difference into -180..180: from 179 to -179 it is -358, then 182 after adding
        // 540, and finally +2. Adding 540 keeps the fmod argument positive. A frame must turn by
        // less than half a turn, or its direction is misread.
        float d = std::fmod(yaw - last + 540.0f, 360.0f) - 180.0f;
        swept += d;
        largestStep = std::max(largestStep, std::abs(d));
        last = yaw;
    }
};

// The second tween starts from a half turn and goes to 360, again exactly half a turn, where both
// ways are equally long. It must go on in the positive direction; turning back would leave swept
// near 0 with the same final yaw.
TEST(TransformTweensTest, TurningToYaw180AndThenTo360IsOneFullTurn) {
    FrameLoop loop;
    Transform t;
    YawTracker yaw{Yaw(t)};
    bool backwards = false;
    Sequence s = loop.tweens.CreateSequence();
    s.Append(TransformTweens::Rotate(loop.tweens, t, {0, 180, 0}, 0.5).SetEase(Ease::Linear))
        .Append(TransformTweens::Rotate(loop.tweens, t, {0, 360, 0}, 0.5).SetEase(Ease::Linear))
        .OnUpdate([&] {
            const float before = yaw.swept;
            yaw.Add(Yaw(t));
            backwards = backwards || yaw.swept < before - 1e-3f;
        });
    loop.StepUntil([&] { return !s.IsActive(); });
    EXPECT_FALSE(backwards);
    EXPECT_NEAR(yaw.swept, 360.0f, 1e-3f);
    EXPECT_NEAR(yaw.largestStep, 6.0f, 1e-3f);  // steady: 360 degrees in 60 frames
    EXPECT_NEAR(Yaw(t), 0.0f, 1e-3f);
}

TEST(TransformTweensTest, RotateTakesTheShortWayOnEachAxis) {
    struct Case {
        glm::vec3 from;
        glm::vec3 to;
        float yawSwept;
    };
    // The sweep is the difference wrapped to at most half a turn: 200 to 10 is -190 and becomes
    // +170, and 30 to 750 is two full turns and becomes 0. An exact half turn goes the positive
    // way, even for 180 to 0.
    const Case cases[] = {
        {{0, 350, 0}, {0, 10, 0}, 20}, {{0, 10, 0}, {0, 350, 0}, -20}, {{0, 0, 0}, {0, 180, 0}, 180},
        {{0, 180, 0}, {0, 0, 0}, 180}, {{0, 90, 0}, {0, -90, 0}, 180}, {{0, 45, 0}, {0, -45, 0}, -90},
        {{0, 30, 0}, {0, 750, 0}, 0},  {{0, 200, 0}, {0, 10, 0}, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.y << " -> " << c.to.y);
        FrameLoop loop;
        Transform t;
        t.SetEulerAngles(c.from);
        YawTracker yaw{Yaw(t)};
        Tween r = TransformTweens::Rotate(loop.tweens, t, c.to, 0.3).OnUpdate([&] { yaw.Add(Yaw(t)); });
        loop.StepUntil([&] { return !r.IsActive(); });
        EXPECT_NEAR(yaw.swept, c.yawSwept, 1e-3f);
        // The end rotation is the one built from the requested angles, whatever angle the tween
        // ran through on the way.
        EXPECT_EQ(t.Rotation(), glm::normalize(EulerToQuat(c.to)));
    }
}

TEST(TransformTweensTest, JumpHopsOverTheGroundTrackAndLandsExactly) {
    struct Case {
        Ease ease;
        int frame;
        glm::vec3 expected;
    };
    // (0, 0, 0) to (4, 2, 0) in 1 s, two hops 1 high.
    const Case cases[] = {
        {Ease::Linear, 15, {1, 1.5f, 0}},
        {Ease::Linear, 30, {2, 1, 0}},
        {Ease::Linear, 45, {3, 2.5f, 0}},
        {Ease::Linear, 20, {4.0f / 3, 2.0f / 3 + 8.0f / 9, 0}},
        {Ease::OutQuad, 15, {1.75f, 0.875f + 1, 0}},
        {Ease::OutQuad, 60, {4, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.ease) << " frame " << c.frame);
        FrameLoop loop;
        Transform t;
        // Starts away from the expected points, so a frame that is never reached fails the check.
        glm::vec3 seen(-1);
        Tween jump =
            TransformTweens::Jump(loop.tweens, t, {4, 2, 0}, 1.0f, 2, 1.0).SetEase(c.ease).OnUpdate([&] {
                if (loop.Frame() == c.frame) seen = t.Position();
            });
        loop.StepUntil([&] { return !jump.IsActive(); });
        EXPECT_NEAR(glm::length(seen - c.expected), 0.0f, 1e-5f);
        EXPECT_EQ(t.Position(), glm::vec3(4, 2, 0));
    }
}

TEST(TransformTweensTest, LookAtFacesThePointFromWhereTheTransformIsWhenItStarts) {
    FrameLoop loop;
    Transform t;
    Tween look = TransformTweens::LookAt(loop.tweens, t, {3, 0, 1}, 0.5).SetEase(Ease::Linear);
    t.SetPosition({1, 0, 1});  // moved before the tween's first step
    float yawHalfWay = 0;
    look.OnUpdate([&] {
        if (loop.Frame() == 15) yawHalfWay = Yaw(t);
    });
    loop.StepUntil([&] { return !look.IsActive(); });
    // From (1, 0, 1) the point lies along +x, a yaw of 90, and frame 15 is half of the 0.5 s. Had
    // the origin been used, the final yaw would be about 71.6.
    EXPECT_NEAR(yawHalfWay, 45.0f, 1e-3f);
    EXPECT_NEAR(glm::length(t.Forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-6f);
}

TEST(TransformTweensTest, PoseShortcutsEndExactlyAndTouchOnlyTheirPart) {
    struct Case {
        const char* name;
        std::function<Tween(TweenManager&, Transform&)> make;
        glm::vec3 position;
        glm::vec3 scale;
    };
    // The position components differ from each other and the scale is uneven, so a shortcut that
    // writes a component it should leave alone, or misses one, shows up.
    const glm::vec3 p0(1, 2, 3), s0(1, 1, 2);
    const Case cases[] = {
        {"Move",
         [](TweenManager& m, Transform& t) {
             return TransformTweens::Move(m, t, {-1, 0.5f, 7}, 0.2);
         },
         {-1, 0.5f, 7},
         s0},
        {"LocalMove",
         [](TweenManager& m, Transform& t) {
             return TransformTweens::LocalMove(m, t, {0.1f, 0.2f, 0.3f}, 0.2);
         },
         {0.1f, 0.2f, 0.3f},
         s0},
        {"MoveY",
         [](TweenManager& m, Transform& t) { return TransformTweens::MoveY(m, t, -0.7f, 0.2); },
         {1, -0.7f, 3},
         s0},
        {"LocalMoveY",
         [](TweenManager& m, Transform& t) { return TransformTweens::LocalMoveY(m, t, 9.1f, 0.2); },
         {1, 9.1f, 3},
         s0},
        {"Scale",
         [](TweenManager& m, Transform& t) {
             return TransformTweens::Scale(m, t, {0.3f, 1.7f, 1}, 0.2);
         },
         p0,
         {0.3f, 1.7f, 1}},
        {"ScaleUniform",
         [](TweenManager& m, Transform& t) { return TransformTweens::ScaleUniform(m, t, 1.1f, 0.2); }, p0,
         glm::vec3(1.1f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLoop loop;
        // Has no parent, so the local and world variants can be checked through the same Position.
        Transform t;
        t.SetPosition(p0);
        t.SetLocalScale(s0);
        Tween tween = c.make(loop.tweens, t);
        // 0.2 s is 12 frames.
        EXPECT_EQ(loop.StepUntil([&] { return !tween.IsActive(); }), 12);
        EXPECT_EQ(t.Position(), c.position);
        EXPECT_EQ(t.LocalScale(), c.scale);
    }
}

TEST(TransformTweensTest, LocalRotateTurnsTheLocalRotation) {
    FrameLoop loop;
    Transform t;
    t.SetLocalEulerAngles({0, 300, 0});
    Tween r = TransformTweens::LocalRotate(loop.tweens, t, {0, 30, 0}, 0.2);
    loop.StepUntil([&] { return !r.IsActive(); });
    EXPECT_EQ(t.LocalRotation(), glm::normalize(EulerToQuat({0, 30, 0})));
}

TEST(TransformTweensTest, ADestroyedTransformStopsItsTween) {
    FrameLoop loop;
    auto* t = new Transform;
    Tween move = TransformTweens::Move(loop.tweens, *t, {5, 0, 0}, 1.0);
    // Lets the tween start and write to the transform before it is deleted.
    loop.Step(5);
    delete t;
    loop.Step();  // must not touch the deleted transform
    EXPECT_FALSE(move.IsActive());
}

}  // namespace
}  // namespace bw
