#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/object/Journal.hpp"
#include "engine/physics/PhysicsFixture.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes everything its object is told into the journal, as "object: Call other"; "step" marks each
// FixedUpdate of the marker object, which runs just before each physics step.
class Listener : public Behaviour {
public:
    std::function<void(Listener&, Collider&)> onEnter;
    bool marksSteps = false;

    void FixedUpdate() override {
        if (marksSteps) Journal::Note("step");
    }
    void OnTriggerEnter(Collider& other) override {
        Note("Enter", other);
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }
    void OnDestroy() override { Journal::Note(GetGameObject().Name() + ": OnDestroy"); }

private:
    void Note(const char* call, Collider& other) {
        Journal::Note(GetGameObject().Name() + ": " + call + " " + other.GetGameObject().Name() + " (" +
                      other.Tag() + ")");
    }
};

class TriggerTest : public PhysicsFixture {
protected:
    // A 2 m trigger cube at the origin.
    Listener& Trigger(const std::string& name = "Zone", const glm::vec3& position = {0, 0, 0}) {
        BoxCollider& box = Box(name, position, glm::vec3(2), 12);
        box.SetTrigger(true);
        return box.GetGameObject().AddComponent<Listener>();
    }
    // A weightless ball of radius 0.25 that keeps its velocity.
    Rigidbody& Ball(const glm::vec3& position, const glm::vec3& velocity = glm::vec3(0)) {
        GameObject& o = Object("Ball", position, 8);
        o.SetTag("Player");
        o.AddComponent<SphereCollider>().radius = 0.25f;
        o.AddComponent<Listener>();
        auto& body = o.AddComponent<Rigidbody>();
        body.useGravity = false;
        body.SetVelocity(velocity);
        return body;
    }
    int CountOf(const std::string& line) const { return Journal::Count(line); }
    std::vector<std::string> Take() { return Journal::Take(); }
};

TEST_F(TriggerTest, BodyPassingThroughGetsEnterStayEachStepThenExit) {
    Trigger().marksSteps = true;
    Ball({-3, 0, 0}, {5, 0, 0});
    Tick(90);  // 1.5 s: from x = -3 to 4.5
    const std::vector<std::string> log = Take();
    EXPECT_EQ(CountOf("Zone: Enter Ball (Player)"), 0);  // Take emptied the journal
    const auto count = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
    EXPECT_EQ(count("Zone: Enter Ball (Player)"), 1);
    EXPECT_EQ(count("Ball: Enter Zone (Zone)"), 1);
    EXPECT_EQ(count("Zone: Exit Ball (Player)"), 1);
    EXPECT_EQ(count("Ball: Exit Zone (Zone)"), 1);
    // The ball overlaps the cube over 2.5 m at 0.1 m per step: 25 steps, the first being the enter.
    EXPECT_NEAR(count("Zone: Stay Ball (Player)"), 24, 1);
    EXPECT_EQ(count("Zone: Stay Ball (Player)"), count("Ball: Stay Zone (Zone)"));

    // Once per step: between two step marks after the enter there is exactly one stay, until the exit.
    const auto enter = std::find(log.begin(), log.end(), "Zone: Enter Ball (Player)");
    const auto exit = std::find(log.begin(), log.end(), "Zone: Exit Ball (Player)");
    ASSERT_LT(enter, exit);
    int staysThisStep = 0;
    for (auto it = enter + 1; it != exit; ++it) {
        if (*it == "step") {
            EXPECT_EQ(staysThisStep, it == std::find(enter, exit, "step") ? 0 : 1);
            staysThisStep = 0;
        } else if (*it == "Zone: Stay Ball (Player)") {
            ++staysThisStep;
        }
    }
}

TEST_F(TriggerTest, ColliderDisabledInsideSendsExitAtOnce) {
    Trigger();
    Rigidbody& ball = Ball({0, 0, 0});
    Tick(3);
    ASSERT_EQ(CountOf("Zone: Enter Ball (Player)"), 1);
    Take();
    ball.GetComponent<SphereCollider>()->SetEnabled(false);
    // Both sides are still there and enabled, so both hear of it.
    EXPECT_THAT(Take(), ElementsAre("Zone: Exit Ball (Player)", "Ball: Exit Zone (Zone)"));
    Tick(5);
    EXPECT_THAT(Take(), IsEmpty());
    ball.GetComponent<SphereCollider>()->SetEnabled(true);
    Tick(3);
    EXPECT_EQ(CountOf("Zone: Enter Ball (Player)"), 1);
}

TEST_F(TriggerTest, ObjectDeactivatedInsideSendsExitToTheOtherSideOnly) {
    Trigger();
    Rigidbody& ball = Ball({0, 0, 0});
    Tick(3);
    Take();
    ball.GetGameObject().SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("Zone: Exit Ball (Player)"));
    Tick(3);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(TriggerTest, ColliderDestroyedInsideSendsExitAndNothingReachesTheDestroyedSide) {
    Trigger();
    Rigidbody& ball = Ball({0, 0, 0});
    Tick(3);
    Take();
    engine.Destroy(ball.GetGameObject());
    Tick();
    // The frame's step still sees the ball; the exit goes out as its collider leaves, before the rest
    // of the ball hears OnDestroy, and nothing reaches the ball's side after the destroy.
    EXPECT_THAT(Take(),
                ElementsAre("Zone: Stay Ball (Player)", "Zone: Exit Ball (Player)", "Ball: OnDestroy"));
    Tick(3);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(TriggerTest, TriggerDestroyedAroundABodySendsItExit) {
    Listener& zone = Trigger();
    Ball({0, 0, 0});
    Tick(3);
    Take();
    engine.Destroy(zone.GetGameObject());
    Tick(2);
    EXPECT_THAT(Take(), ElementsAre("Ball: Stay Zone (Zone)", "Ball: Exit Zone (Zone)", "Zone: OnDestroy"));
}

TEST_F(TriggerTest, HandlersMayDestroyOrDeactivateWhatTheyTouch) {
    struct Case {
        const char* what;
        std::function<void(Engine&, Listener&, Collider&)> onEnter;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"destroy the other",
         [](Engine& e, Listener&, Collider& other) { e.Destroy(other.GetGameObject()); },
         {"Zone: Enter Ball (Player)", "Zone: Exit Ball (Player)", "Ball: OnDestroy"}},
        {"deactivate the other",
         [](Engine&, Listener&, Collider& other) { other.GetGameObject().SetActive(false); },
         {"Zone: Enter Ball (Player)", "Zone: Exit Ball (Player)"}},
        {"deactivate itself",
         [](Engine&, Listener& self, Collider&) { self.GetGameObject().SetActive(false); },
         {"Zone: Enter Ball (Player)"}},
        {"destroy itself",
         [](Engine& e, Listener& self, Collider&) { e.Destroy(self.GetGameObject()); },
         {"Zone: Enter Ball (Player)", "Ball: Enter Zone (Zone)", "Ball: Exit Zone (Zone)",
          "Zone: OnDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine local;
        PhysicsWorld& world = PhysicsWorld::Of(local);
        (void)world;
        GameObject& zoneObject = local.CreateGameObject("Zone");
        zoneObject.SetTag("Zone");
        zoneObject.AddComponent<BoxCollider>().isTrigger = true;
        Listener& zone = zoneObject.AddComponent<Listener>();
        zone.onEnter = [&](Listener& self, Collider& other) { c.onEnter(local, self, other); };
        GameObject& ballObject = local.CreateGameObject("Ball");
        ballObject.SetTag("Player");
        ballObject.GetTransform().SetPosition({0, 0.2f, 0});
        ballObject.AddComponent<SphereCollider>().radius = 0.25f;
        ballObject.AddComponent<Listener>();
        ballObject.AddComponent<Rigidbody>().useGravity = false;
        Journal::Clear();
        for (int i = 0; i < 10; ++i) local.Tick(kFrame);
        // The ball hears of the zone after the zone hears of it: where the zone's handler ended the
        // overlap at once, the ball hears neither enter nor exit.
        EXPECT_EQ(Take(), c.log);
    }
}

TEST_F(TriggerTest, MovingStraightFromOneTriggerIntoAnotherExitsFirst) {
    Trigger("Left", {-2, 0, 0}).marksSteps = true;
    Trigger("Right", {2, 0, 0});
    Rigidbody& ball = Ball({-2, 0, 0});
    Tick(3);
    Take();
    ball.GetTransform().SetPosition({2, 0, 0});
    Tick(3);
    const std::vector<std::string> log = Take();
    const auto exit = std::find(log.begin(), log.end(), "Left: Exit Ball (Player)");
    ASSERT_LE(exit + 4, log.end());
    // In the same step (no step mark between), the exit before the enter.
    EXPECT_THAT(std::vector<std::string>(exit, exit + 4),
                ElementsAre("Left: Exit Ball (Player)", "Ball: Exit Left (Left)",
                            "Right: Enter Ball (Player)", "Ball: Enter Right (Right)"));
}

TEST_F(TriggerTest, StaticCollidersReportTooAndFollowTheirTransforms) {
    Trigger();
    // A collider without a Rigidbody, moved into the zone as a tween would move it.
    BoxCollider& crate = Box("Crate", {5, 0, 0}, glm::vec3(0.5f));
    Tick(3);
    EXPECT_THAT(Take(), IsEmpty());
    for (int i = 0; i < 30; ++i) {
        crate.GetTransform().SetPosition({5.0f - 0.2f * static_cast<float>(i), 0, 0});
        Tick();
    }
    EXPECT_EQ(CountOf("Zone: Enter Crate (Crate)"), 1);
    EXPECT_EQ(CountOf("Zone: Exit Crate (Crate)"), 0);
}

TEST_F(TriggerTest, IgnoredLayerPairsDoNotReport) {
    Trigger();
    physics.IgnoreLayerCollision(8, 12);
    Ball({-3, 0, 0}, {5, 0, 0});
    Tick(60);
    EXPECT_THAT(Take(), IsEmpty());
}

}  // namespace
}  // namespace bw::test
