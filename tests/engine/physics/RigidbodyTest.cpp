/*
 * Runs bodies and colliders through whole engine frames and checks where they end up and how fast
 * they move. The tests build a small scene with the fixture's helpers, change fields, transforms
 * or velocities between ticks, and compare the result with hand-computed values. A frame lasts
 * 1/60 s but physics advances in fixed steps of 0.02 s, so 12 frames make 10 steps, and expected
 * speeds are counted in steps. Most limits leave room for contact and step error; exact
 * comparisons are kept for values the simulation must not touch.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/log/LogCapture.hpp"
#include "engine/object/Euler.hpp"
#include "engine/physics/PhysicsFixture.hpp"

namespace bw::test {
namespace {

class RigidbodyTest : public PhysicsFixture {
protected:
    // Sets the player's horizontal velocity every frame, as player code driven by a joystick does.
    void Walk(Rigidbody& player, const glm::vec3& velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The vertical speed is read back and kept, so gravity and the floor still act on the
            // player. Writing 0 there would cancel the fall in every frame.
            player.SetVelocity({velocity.x, player.Velocity().y, velocity.z});
            Tick();
        }
    }
    // Takes any component, so a body, a collider or a Transform can be passed.
    static glm::vec3 PositionOf(const Component& c) { return c.GetTransform().Position(); }
};

TEST_F(RigidbodyTest, PlayerStopsAtAWallAndPushesABox) {
    Floor();
    BoxCollider& wall = Box("Wall", {3, 1, 0}, {0.4f, 2, 4}, 10);
    Rigidbody& box = DynamicBox("MovingBox", {2, 0.5f, 6}, glm::vec3(1), 11);
    Rigidbody& toWall = Player({0, 0, 0});
    Rigidbody& toBox = Player({0, 0, 6});
    // Lets the bodies settle on the floor before they are driven.
    Tick(10);
    for (int i = 0; i < 120; ++i) {
        // Both players get their velocity before the shared tick. Calling Walk for one after the
        // other would tick the world twice per round.
        for (Rigidbody* p : {&toWall, &toBox}) p->SetVelocity({3, p->Velocity().y, 0});
        Tick();
    }
    // The wall's face is at x = 2.8; the capsule's radius is 0.35.
    EXPECT_NEAR(PositionOf(toWall).x, 2.45f, 0.05f);
    // Compared exactly: the wall has no Rigidbody, so being pushed against must not change its
    // transform at all.
    EXPECT_EQ(PositionOf(wall), glm::vec3(3, 1, 0));
    // The box went ahead of the player, on the floor, and the player is right behind it.
    EXPECT_GT(PositionOf(box).x, 6.0f);
    EXPECT_NEAR(PositionOf(box).y, 0.5f, 0.05f);
    // In contact the centres are half the box plus the capsule's radius apart: 0.5 + 0.35 = 0.85.
    EXPECT_NEAR(PositionOf(box).x - PositionOf(toBox).x, 0.85f, 0.1f);
    EXPECT_EQ(box.CompareTag("MovingBox"), true);
    // Frozen rotation: the players stand upright whatever pushed them.
    for (Rigidbody* p : {&toWall, &toBox}) {
        EXPECT_NEAR(glm::angle(p->GetTransform().Rotation()), 0.0f, 1e-4f);
        // The player's origin is at its feet, so standing on the floor means y = 0.
        EXPECT_NEAR(PositionOf(*p).y, 0.0f, 0.05f);
    }
}

TEST_F(RigidbodyTest, AWallSwitchedToTriggerLetsTheBodyThrough) {
    Floor();
    BoxCollider& wall = Box("Wall", {3, 1, 0}, {0.4f, 2, 4}, 10);
    Rigidbody& player = Player({0, 0, 0});
    Walk(player, {3, 0, 0}, 60);
    ASSERT_LT(PositionOf(player).x, 2.5f);
    wall.SetTrigger(true);
    // One second at 3 m/s from about 2.45 ends near 5.45, well past the wall.
    Walk(player, {3, 0, 0}, 60);
    EXPECT_GT(PositionOf(player).x, 4.0f);
    wall.SetTrigger(false);
    // In 1.5 s the player could cover 4.5 m, enough to cross the wall. The wall's right face at
    // 3.2 plus the radius 0.35 gives the stop at 3.55.
    Walk(player, {-3, 0, 0}, 90);
    EXPECT_NEAR(PositionOf(player).x, 3.55f, 0.05f);  // stopped by the wall's other face
}

TEST_F(RigidbodyTest, LayerMatrixDecidesWhoPassesThrough) {
    struct Case {
        const char* what;
        // A value of -1 means that no pair is ignored in this case.
        int ignoreA, ignoreB;
        bool passes;
    };
    const Case cases[] = {
        {"every layer collides by default", -1, -1, false},
        {"player and walls ignore each other", 8, 10, true},
        {"the other way round is the same pair", 10, 8, true},
        {"an unrelated pair changes nothing", 8, 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, so the ignored pairs of one case do not carry over into the
        // next.
        Engine local;
        PhysicsWorld& world = PhysicsWorld::Of(local);
        if (c.ignoreA >= 0) world.IgnoreLayerCollision(c.ignoreA, c.ignoreB);
        EXPECT_EQ(world.GetIgnoreLayerCollision(8, 10), c.passes);
        EXPECT_EQ(world.GetIgnoreLayerCollision(10, 8), c.passes);
        GameObject& wall = local.CreateGameObject("Wall");
        wall.SetLayer(10);
        wall.GetTransform().SetPosition({2, 0, 0});
        wall.AddComponent<BoxCollider>().size = {0.4f, 4, 4};
        GameObject& ball = local.CreateGameObject("Ball");
        ball.SetLayer(8);
        ball.AddComponent<SphereCollider>().radius = 0.3f;
        auto& body = ball.AddComponent<Rigidbody>();
        // There is no floor here; without gravity the ball flies straight at the wall.
        body.useGravity = false;
        body.SetVelocity({4, 0, 0});
        for (int i = 0; i < 60; ++i) local.Tick(kFrame);
        // A free ball covers about 4 m in the second. The wall ends at 2.2, so with a radius of
        // 0.3 a ball beyond 2.5 has cleared it, while a blocked one stays near 1.5.
        EXPECT_EQ(ball.GetTransform().Position().x > 2.5f, c.passes);
    }
}

TEST_F(RigidbodyTest, IgnoringLayersAtRunTimeTakesEffectForBodiesAlreadyTouching) {
    Floor();
    BoxCollider& wall = Box("Wall", {3, 1, 0}, {0.4f, 2, 4}, 10);
    Rigidbody& player = Player({0, 0, 0});
    Walk(player, {3, 0, 0}, 60);
    ASSERT_LT(PositionOf(player).x, 2.5f);
    // The player is pressed against the wall at this moment, so the change has to end an existing
    // contact, not just prevent new ones.
    physics.IgnoreLayerCollision(8, 10);
    Walk(player, {3, 0, 0}, 60);
    EXPECT_GT(PositionOf(player).x, 4.0f);
    // Moving the wall to a colliding layer stops the player again.
    physics.IgnoreLayerCollision(8, 10, false);
    wall.GetGameObject().SetLayer(11);
    // Layers 8 and 11 now ignore each other, and the wall has moved to 11. The walk back therefore
    // leads through it, from about 5.45 to 0.95; a stop at its right face would leave the player
    // at 3.55.
    physics.IgnoreLayerCollision(8, 11);
    Walk(player, {-3, 0, 0}, 90);
    EXPECT_LT(PositionOf(player).x, 2.5f);
}

TEST_F(RigidbodyTest, GravityAndKinematicBodies) {
    struct Case {
        const char* what;
        bool useGravity;
        bool kinematic;
        float expectedY;
    };
    const Case cases[] = {
        {"dynamic body lands on the floor", true, false, 0.5f},
        {"without gravity it floats", false, false, 3.0f},
        {"a kinematic body stays with its transform", true, true, 3.0f},
    };
    Floor();
    std::vector<Rigidbody*> bodies;
    float x = -10;
    for (const Case& c : cases) {
        // The boxes stand 5 m apart at x = -5, 0 and 5, so they cannot touch each other.
        Rigidbody& body = DynamicBox(c.what, {x += 5, 3, 0}, glm::vec3(1));
        body.useGravity = c.useGravity;
        body.isKinematic = c.kinematic;
        bodies.push_back(&body);
    }
    // Falling 2.5 m takes about 0.7 s, so two seconds are enough to land and come to rest.
    Tick(120);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_NEAR(PositionOf(*bodies[i]).y, cases[i].expectedY, 0.02f);
    }
    // Turned on later, gravity takes the floating one down too; a new gravity applies to all.
    physics.SetGravity({0, 9.81f, 0});
    EXPECT_EQ(physics.Gravity(), glm::vec3(0, 9.81f, 0));
    bodies[1]->useGravity = true;
    Tick(30);
    EXPECT_GT(PositionOf(*bodies[0]).y, 1.0f);
    EXPECT_GT(PositionOf(*bodies[1]).y, 4.0f);
}

TEST_F(RigidbodyTest, KinematicBodiesAndMovedCollidersPushDynamicOnes) {
    Floor();
    // A door leaf without a Rigidbody and a kinematic pusher, both moved through their transforms.
    BoxCollider& door = Box("Door", {0, 1, 0}, {0.2f, 2, 1.5f});
    GameObject& pusher = Box("Pusher", {0, 1, 5}, {0.2f, 2, 1.5f}).GetGameObject();
    pusher.AddComponent<Rigidbody>().isKinematic = true;
    Rigidbody& crateA = DynamicBox("CrateA", {1, 0.5f, 0}, glm::vec3(0.8f));
    Rigidbody& crateB = DynamicBox("CrateB", {1, 0.5f, 5}, glm::vec3(0.8f));
    Tick(10);
    for (int i = 1; i <= 60; ++i) {
        // Computed from i instead of summed up, so the last position is exactly 3 and can be
        // compared exactly after the loop.
        const float x = 3.0f * static_cast<float>(i) / 60.0f;
        door.GetTransform().SetPosition({x, 1, 0});
        pusher.GetTransform().SetPosition({x, 1, 5});
        Tick();
    }
    EXPECT_EQ(PositionOf(door), glm::vec3(3, 1, 0));
    EXPECT_EQ(PositionOf(pusher.GetTransform()), glm::vec3(3, 1, 5));
    for (Rigidbody* crate : {&crateA, &crateB}) {
        SCOPED_TRACE(crate->GetGameObject().Name());
        // A crate's half width is 0.4, so its centre belongs at 3.5 or beyond; the limit allows
        // 0.1 of overlap.
        EXPECT_GT(PositionOf(*crate).x, 3.4f);  // ahead of the leaf's face at 3.1
    }
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsADynamicBody) {
    Floor();
    Rigidbody& crate = DynamicBox("Crate", {0, 0.5f, 0}, glm::vec3(1));
    Tick(30);
    // Set after the crate has come to rest, so the simulation must take over the new pose instead
    // of writing the old one back.
    crate.GetTransform().SetPosition({5, 0.5f, 2});
    crate.GetTransform().SetRotation(EulerToQuat({0, 30, 0}));
    Tick(30);
    EXPECT_NEAR(glm::distance(PositionOf(crate), glm::vec3(5, 0.5f, 2)), 0.0f, 0.02f);
    EXPECT_NEAR(crate.GetTransform().EulerAngles().y, 30.0f, 0.5f);
}

// Pushes its body once or in every FixedUpdate.
class Pusher : public Behaviour {
public:
    glm::vec3 force{0.0f};
    ForceMode mode = ForceMode::Force;
    bool everyStep = false;
    int steps = 0;
    void FixedUpdate() override {
        // A single push happens in the first step only. The object needs a Rigidbody, as the
        // result of GetComponent is used unchecked.
        if (everyStep || steps == 0) GetComponent<Rigidbody>()->AddForce(force, mode);
        ++steps;
    }
};

TEST_F(RigidbodyTest, ForceModes) {
    struct Case {
        ForceMode mode;
        bool everyStep;
        float expectedSpeed;  // after 10 steps, mass 2, a push of 10 along x
    };
    // Force is divided by the mass and scaled by the step: 10 / 2 * 0.02 = 0.1 per step, or 1
    // after ten. Acceleration ignores the mass and gives 0.2 per step, or 2. Impulse is divided by
    // the mass only, giving 5, and VelocityChange is used as it is, giving 10.
    const Case cases[] = {
        {ForceMode::Force, false, 10.0f / 2 * 0.02f},        {ForceMode::Force, true, 10.0f / 2 * 0.02f * 10},
        {ForceMode::Acceleration, true, 10.0f * 0.02f * 10}, {ForceMode::Impulse, false, 10.0f / 2},
        {ForceMode::VelocityChange, false, 10.0f},
    };
    std::vector<Rigidbody*> bodies;
    float z = 0;
    for (const Case& c : cases) {
        GameObject& o = Object("Body", {0, 0, z += 5});
        o.AddComponent<SphereCollider>();
        auto& body = o.AddComponent<Rigidbody>();
        body.mass = 2;
        body.useGravity = false;
        auto& pusher = o.AddComponent<Pusher>();
        pusher.force = {10, 0, 0};
        pusher.mode = c.mode;
        pusher.everyStep = c.everyStep;
        bodies.push_back(&body);
    }
    Tick(12);  // 10 fixed steps: 12 frames of 1/60 s make 0.2 s
    // The expected speeds hold only for exactly ten steps, so a different count ends the test
    // here.
    ASSERT_EQ(bodies[0]->GetComponent<Pusher>()->steps, 10);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(i));
        EXPECT_NEAR(bodies[i]->Velocity().x, cases[i].expectedSpeed, 1e-3f);
    }
}

TEST_F(RigidbodyTest, AForceFromUpdateActsInTheNextStepOnly) {
    GameObject& o = Object("Body", {0, 0, 0});
    o.AddComponent<SphereCollider>();
    auto& body = o.AddComponent<Rigidbody>();
    body.useGravity = false;
    Tick();
    body.AddForce({50, 0, 0});
    // AddForce only stores the push; the velocity changes when the next step runs.
    EXPECT_EQ(body.Velocity(), glm::vec3(0));
    Tick(6);
    // Six frames cover five steps. A force kept for all of them would give 5 instead of 1.
    EXPECT_NEAR(body.Velocity().x, 50 * 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, RelativeTorqueTurnsAboutTheBodysOwnAxes) {
    GameObject& o = Object("Spinner", {0, 0, 0});
    o.GetTransform().SetRotation(EulerToQuat({0, 90, 0}));  // forward is +X now
    o.AddComponent<BoxCollider>();
    auto& body = o.AddComponent<Rigidbody>();
    body.useGravity = false;
    // Drag would slow the spin before it is read.
    body.angularDrag = 0;
    Tick();
    body.AddRelativeTorque({0, 0, 1}, ForceMode::Impulse);  // about its forward axis
    Tick(3);
    const glm::vec3 spin = body.AngularVelocity();
    // A body that did not turn would make the normalize below divide by zero.
    EXPECT_GT(glm::length(spin), 1.0f);
    EXPECT_NEAR(glm::dot(glm::normalize(spin), glm::vec3(1, 0, 0)), 1.0f, 1e-3f);
    // A unit cube of 1 kg has inertia 1/6 about each axis: 6 rad/s.
    EXPECT_NEAR(glm::length(spin), glm::degrees(6.0f), 0.5f);

    body.SetAngularVelocity(glm::vec3(0));
    body.freezeRotation = true;
    // A tick with rotation frozen comes before the new torque, which must then have no effect at
    // all.
    Tick();
    body.AddRelativeTorque({0, 0, 1}, ForceMode::Impulse);
    Tick(3);
    EXPECT_EQ(body.AngularVelocity(), glm::vec3(0));
}

TEST_F(RigidbodyTest, DisabledBodyKeepsItsVelocityAndIgnoresForcesWithAWarning) {
    GameObject& o = Object("Body", {0, 0, 0});
    o.AddComponent<SphereCollider>();
    auto& body = o.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.SetVelocity({1, 0, 0});
    Tick(30);
    body.SetEnabled(false);
    const glm::vec3 parked = PositionOf(body);
    Tick(30);
    EXPECT_EQ(PositionOf(body), parked);  // a static collider now
    LogCapture log;
    body.AddForce({1, 0, 0});
    // The ignored force leaves exactly one log entry.
    EXPECT_EQ(log.Entries().size(), 1u);
    body.SetEnabled(true);
    // Still the speed from before the body was disabled: neither the pause nor the ignored push
    // changed it.
    EXPECT_EQ(body.Velocity(), glm::vec3(1, 0, 0));
    Tick(30);
    // Half a second at 1 m/s adds 0.5 m. One fixed step is 0.02 m, so the tolerance allows for
    // being a step off.
    EXPECT_NEAR(PositionOf(body).x, parked.x + 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, CollidersOfChildObjectsMoveWithTheBody) {
    Floor();
    GameObject& cart = Object("Cart", {0, 2, 0});
    cart.AddComponent<BoxCollider>().size = {1, 0.5f, 1};
    GameObject& mast = engine.CreateGameObject("Mast", &cart.GetTransform());
    mast.GetTransform().SetLocalPosition({0, 1, 0});
    auto& mastBox = mast.AddComponent<BoxCollider>();
    mastBox.size = {0.2f, 1.5f, 0.2f};
    Rigidbody& body = cart.AddComponent<Rigidbody>();
    body.freezeRotation = true;
    // Holds right after AddComponent, before any tick: the mast has no body of its own, so its
    // collider belongs to the one on its parent.
    EXPECT_EQ(mastBox.AttachedRigidbody(), &body);
    Tick(90);
    // Resting on its bottom box; the mast rode down with it.
    EXPECT_NEAR(PositionOf(cart.GetTransform()).y, 0.25f, 0.02f);
    EXPECT_NEAR(mast.GetTransform().Position().y, 1.25f, 0.02f);
    const auto hit = physics.Raycast({0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &mastBox);
    // The mast's centre is at 1.25 and its half height is 0.75, so its top is at 2.0. The ray sees
    // the child's shape where the body has carried it.
    EXPECT_NEAR(hit->point.y, 2.0f, 0.03f);
}

}  // namespace
}  // namespace bw::test
