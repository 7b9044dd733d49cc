/*
 * Drives a guard through its status machine: patrol, sighting, chase, fight, rest and return, and
 * the search a called friend makes. LoadGuard builds the scene and Spot triggers the first
 * sighting; the tests then advance game time to just before and just after each delay and read the
 * status. A trace handler records every status change as text, so tests can also count entries
 * that come and go between two checks. Most timings add up from the sighting, so an extra frame or
 * run early in a test shifts all later margins.
 */
#include "game/guards/EnemyControl.hpp"

#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/WaypointTraveller.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/util/Random.hpp"
#include "game/actors/HideSkin.hpp"
#include "game/guards/GuardFixture.hpp"
#include "game/guards/SmileController.hpp"
#include "game/guards/ViewVisual.hpp"

namespace bw::test {
namespace {

class EnemyControlTest : public GuardFixture {
protected:
    // The base fixture comes first. The fixed seed makes random emotes and step pitches repeat
    // from run to run, and the handler is in place before any guard loads, so the first "walk" is
    // recorded too.
    void SetUp() override {
        GuardFixture::SetUp();
        Random::Global().Seed(3);
        statusId = TraceHook::Emitted().Add([this](const std::string& type, const nlohmann::ordered_json& f) {
            if (type == "status")
                statuses.push_back(f["object"].get<std::string>() + " " + f["status"].get<std::string>());
        });
    }
    // The handler captures this fixture, so it must be removed before the fixture is gone; the
    // emitter is shared and would go on calling it.
    void TearDown() override {
        TraceHook::Emitted().Remove(statusId);
        GuardFixture::TearDown();
    }

    // The guard "g1" at the origin facing +Z, patrolling a short path to the left, plus `extra`.
    EnemyControl& LoadGuard(GuardSetup setup = {}, nlohmann::json extra = nlohmann::json::array(),
                            glm::vec3 thiefAt = {0, 0.3f, -15}) {
        // Tests that need a guard to stay put pass a path of one point, its own position; without
        // a path it starts walking to the left.
        if (setup.path.empty()) setup.path = {{-4, 0}, {-4, -4}};
        for (const auto& o : Guard(setup)) extra.push_back(o);
        LoadGuards(extra, thiefAt);
        return GuardNamed(setup.id);
    }
    // Puts the thief 3 m ahead along the guard's current facing, so it works wherever the patrol
    // has taken the guard. A single frame is enough for the sighting, which keeps the time of the
    // alarm known to within that frame.
    void Spot(EnemyControl& g) {
        PlaceThief(g.GetTransform().Position() + g.GetTransform().Forward() * 3.0f + glm::vec3(0, 0.3f, 0));
        Frame();
        ASSERT_EQ(g.GetStatus(), "beforeFollow");
    }
    // Runs frames until `done` holds (at most `seconds`); false when it never did.
    template <class F>
    bool RunUntil(F done, double seconds) {
        const double end = engine.GetClock().GameTime() + seconds;
        // The condition is tested before the deadline, so one that already holds costs no frame.
        while (!done()) {
            if (engine.GetClock().GameTime() > end) return false;
            Frame();
        }
        return true;
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(statuses.begin(), statuses.end(), entry));
    }
    Color ConeColor(EnemyControl& g) const { return g.viewVisual->meshRenderer->MaterialColor(); }
    static Color Named(const char* name) { return ViewVisual::GetColorByName(name).ToColor(); }
    std::string Smile(EnemyControl& g) const { return g.smileController->currentSmile.value_or("(none)"); }

    // Entries read "object status", such as "g1 walk", in the order they were emitted.
    std::vector<std::string> statuses;
    HandlerId statusId{};
};

TEST_F(EnemyControlTest, PatrolStartsAfterATenthOfASecond) {
    EnemyControl& g = LoadGuard();
    EXPECT_EQ(g.GetStatus(), "walk");
    EXPECT_TRUE(g.waypointsTraveler->Moving());
    // On patrol the waypoint traveller moves the guard; the agent is switched on only for chases
    // and for the way back.
    EXPECT_FALSE(g.navigationAgent->Enabled());
    EXPECT_EQ(statuses, std::vector<std::string>{"g1 walk"});
}

TEST_F(EnemyControlTest, ASightingLeadsToAChaseAndACatchToOneFight) {
    EnemyControl& g = LoadGuard();
    Spot(g);
    EXPECT_EQ(director->alarmsAffected, 1);
    EXPECT_FALSE(g.waypointsTraveler->Moving());
    Run(0.35);
    EXPECT_EQ(ConeColor(g), Named("red"));
    EXPECT_EQ(Smile(g), "angry");
    EXPECT_FALSE(g.CanFindPlayer());
    // 0.35 + 0.7 = 1.05 s since the sighting, just past the one second the guard waits before it
    // gives chase.
    Run(0.7);
    EXPECT_EQ(g.GetStatus(), "follow");
    EXPECT_TRUE(g.navigationAgent->Enabled());
    EXPECT_TRUE(thief->alarmPlaying);
    Run(3);
    EXPECT_EQ(g.GetStatus(), "fight");
    EXPECT_TRUE(director->isFighting);
    // Reaching the thief must start one fight, not one for each frame the two stay close.
    EXPECT_EQ(Traced("fight"), 1);
    EXPECT_LT(glm::distance(g.GetTransform().Position(), thief->GetTransform().Position()), 1.0f);
    EXPECT_FALSE(g.navigationAgent->Enabled());
    EXPECT_EQ(Count("g1 fight"), 1);
    Run(1);
    EXPECT_EQ(g.GetStatus(), "fight") << "stays until the director calls it off";
}

TEST_F(EnemyControlTest, AChaseRunsOutThenTheGuardRestsReturnsTurnsAndPatrolsAgain) {
    GuardSetup setup;
    setup.followTime = 1.5f;
    setup.runSpeed = 0.5f;  // never catches up
    EnemyControl& g = LoadGuard(setup);
    Run(0.5);  // off its starting point along the path
    Spot(g);
    const glm::vec3 left = g.lastPatrolPoint;
    const glm::quat leftFacing = g.lastPatrolRotation;
    EXPECT_EQ(left, g.GetTransform().Position());
    PlaceThief(left + glm::vec3(0, 0.3f, 10));
    // One second of waiting, 1.5 s of chase from followTime, and a small margin.
    Run(1.0 + 1.5 + 0.05);
    EXPECT_EQ(g.GetStatus(), "restBeforeBack");
    EXPECT_EQ(Smile(g), "angry") << "the swap to \"cry\" is under way";
    Run(0.5);
    EXPECT_EQ(Smile(g), "cry");
    EXPECT_EQ(ConeColor(g), Named("transparent"));
    // The rest lasts one second; 0.05 + 0.5 + 0.55 = 1.1 s of it has now been run.
    Run(0.55);
    EXPECT_EQ(g.GetStatus(), "backToLastPatrolPoint");
    EXPECT_TRUE(g.navigationAgent->Enabled());
    ASSERT_TRUE(RunUntil([&] { return g.GetStatus() == "walk"; }, 6));
    // Multiplying by (1, 0, 1) drops the height, so only the distance on the floor counts.
    EXPECT_LT(glm::distance(g.GetTransform().Position() * glm::vec3(1, 0, 1), left * glm::vec3(1, 0, 1)),
              0.3f);
    // A quaternion and its negative are the same rotation, hence the abs. The dot is the cosine of
    // half the angle, so 0.99 allows about 16 degrees.
    EXPECT_GT(std::abs(glm::dot(g.GetTransform().Rotation(), leftFacing)), 0.99f)
        << "turned about as it left";
    // Longer than the half second of turns, so all of them have ended before the entries are
    // counted.
    Run(0.9);
    // One turn started on every frame of the half second of arrival, each ending in BackToPatrol.
    EXPECT_GE(Count("g1 walk"), 1 + 25);
    // The leading 1 in both bounds is the walk recorded when the guard was loaded.
    EXPECT_LE(Count("g1 walk"), 1 + 31);
    EXPECT_TRUE(g.waypointsTraveler->Moving());
    EXPECT_EQ(ConeColor(g), Named("blue"));
}

TEST_F(EnemyControlTest, OnlyPatrollingAndSearchingGuardsReactToAReport) {
    EnemyControl& g = LoadGuard();
    PlaceThief({0, 0.3f, 3});
    for (const char* status : {"beforeFollow", "follow", "fight", "startSeekTarget", "restBeforeBack",
                               "backToLastPatrolPoint", "dead", "seeking"}) {
        g.ChangeStatus(status);
        // Called directly with no frame in between, so the guard's own detection cannot change the
        // status and only the report is tested.
        g.FoundTarget(*thief, false);
        EXPECT_EQ(g.GetStatus(), status);
    }
    EXPECT_EQ(director->alarmsAffected, 0);
    for (const char* status : {"walk", "seekTarget", "seekRotations"}) {
        g.ChangeStatus(status);
        // Clears the pause left by the previous round's sighting, so the status alone decides the
        // outcome.
        g.canNextFind = 0;
        g.FoundTarget(*thief, false);
        EXPECT_EQ(g.GetStatus(), "beforeFollow") << status;
    }
    // Names are matched with their case, so "Walk" is as unknown as "sleeping".
    EXPECT_THROW(g.ChangeStatus("Walk"), std::invalid_argument);
    try {
        g.ChangeStatus("sleeping");
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Not Allowed STATUS");
    }
}

TEST_F(EnemyControlTest, DetectionPausesFiveSecondsAfterASightingAndTwoAfterResumingPatrol) {
    EnemyControl& g = LoadGuard();
    Spot(g);
    const double seen = engine.GetClock().GameTime();
    EXPECT_NEAR(g.canNextFind, seen + 5.0, 1e-9);
    g.StopAggro();  // the director drops the alarm: back to the path, which is right here
    ASSERT_TRUE(RunUntil([&] { return g.GetStatus() == "walk"; }, 1));
    Run(0.6);  // every turn of the arrival has ended
    // Each return to patrol sets canNextFind to its own time plus 2, so taking 2 away gives the
    // moment of the last return. This replaces the later time set by the sighting: seen at 1.0 and
    // back at 1.5, detection resumes at 3.5 and not at 6.0.
    const double lastBack = g.canNextFind - 2.0;
    EXPECT_GT(lastBack, seen + 0.4);
    EXPECT_LE(lastBack, engine.GetClock().GameTime());
    EXPECT_FALSE(g.CanFindPlayer()) << "the sighting's five seconds are over, the return's two are not";
    // Runs to just past the stored time, whatever the arrival turns made it.
    Run(g.canNextFind - engine.GetClock().GameTime() + 0.02);
    EXPECT_TRUE(g.CanFindPlayer());
}

TEST_F(EnemyControlTest, AGuardAHairPastItsStoppingDistanceStillResumesItsPatrol) {
    EnemyControl& g = LoadGuard();
    Spot(g);
    g.StopAggro();
    ASSERT_EQ(g.GetStatus(), "backToLastPatrolPoint");
    // An agent halts at its stopping distance as near as floats allow (0.2000001 for 0.2). Without
    // an agent the stopping distance is 0, and the guard stands 4 mm from its post.
    g.navigationAgent.Reset();
    // The guard is put near its post but not on it, so an arrival test that demanded a distance of
    // exactly 0 would never let it walk again.
    g.GetTransform().SetPosition(g.lastPatrolPoint + glm::vec3(0.004f, 0, 0));
    EXPECT_TRUE(RunUntil([&] { return g.GetStatus() == "walk"; }, 1));
}

TEST_F(EnemyControlTest, TheDelayedCatchStillStartsAChaseAfterTheAlarmWasCalledOff) {
    EnemyControl& g = LoadGuard();
    Spot(g);
    // Four metres is too far to walk back within the delay, so the guard is still returning when
    // the catch fires.
    g.GetTransform().SetPosition(g.lastPatrolPoint + glm::vec3(4, 0, 0));  // a run away from its path
    g.StopAggro();
    EXPECT_EQ(g.GetStatus(), "backToLastPatrolPoint");
    // 0.9 s is inside the one-second delay and 0.9 + 0.15 = 1.05 s is past it. StopAggro changes
    // the status but leaves the pending catch in place.
    Run(0.9);
    EXPECT_EQ(g.GetStatus(), "backToLastPatrolPoint");
    Run(0.15);
    EXPECT_EQ(g.GetStatus(), "follow");
    Run(0.5);
    EXPECT_EQ(g.GetStatus(), "follow");
}

TEST_F(EnemyControlTest, HelpReachesWalkingFriendsInRangeAndInSightOnly) {
    // g1 at the origin with a view radius of 6: calls reach 10.2 m. "near" stands 5 m to the right,
    // "walled" 5 m to the left behind a wall, "far" 11 m away, "busy" is not walking.
    nlohmann::json extra = nlohmann::json::array({Box("wall", "Wall", -2.5f, 0, 0.4f, 3)});
    auto add = [&](const char* id, float x, float z) {
        GuardSetup s;
        s.id = id;
        s.x = x;
        s.z = z;
        s.yaw = 180;  // looking away from the thief
        s.path = {{x, z}};
        for (const auto& o : Guard(s)) extra.push_back(o);
    };
    add("near", 5, 0);
    add("walled", -5, 0);
    add("far", 11, 0);
    add("busy", 0, -4);
    GuardSetup caller;
    // Keeps the caller at the origin, so the distances above hold at the moment of the call.
    caller.path = {{0, 0}};
    EnemyControl& g = LoadGuard(caller, extra);
    // Set after loading, since every guard starts out walking.
    GuardNamed("busy").ChangeStatus("restBeforeBack");
    Spot(g);
    EXPECT_EQ(GuardNamed("near").GetStatus(), "startSeekTarget");
    EXPECT_EQ(GuardNamed("walled").GetStatus(), "walk");
    EXPECT_EQ(GuardNamed("far").GetStatus(), "walk");
    EXPECT_EQ(GuardNamed("busy").GetStatus(), "restBeforeBack");
    // The friend who was called does not count as a second alarm.
    EXPECT_EQ(director->alarmsAffected, 1);
}

TEST_F(EnemyControlTest, ACalledFriendRunsToThePointLooksAroundGivesUpAndReturns) {
    GuardSetup helper;
    helper.id = "helper";
    helper.x = 5;
    helper.yaw = 180;
    helper.path = {{5, 0}};
    nlohmann::json extra = Guard(helper);
    EnemyControl& g = LoadGuard({}, extra);
    EnemyControl& h = GuardNamed("helper");
    Spot(g);
    // Taken before the thief is moved away: the friend must run to the reported point, not to
    // where the thief is now.
    const glm::vec3 point = thief->GetTransform().Position();
    PlaceThief({0, 0.3f, -15});  // gone before anybody arrives
    EXPECT_EQ(h.GetStatus(), "startSeekTarget");
    EXPECT_EQ(h.seekTargetLastPos, point);
    Run(1.0);
    EXPECT_EQ(h.GetStatus(), "seekTarget");
    Run(2.0);
    ASSERT_EQ(h.GetStatus(), "seekRotations") << "within half its view radius of the point";
    // Half of the view radius of 6.
    EXPECT_LT(glm::distance(h.GetTransform().Position(), point), 3.0f);
    // Still looking round after 2.4 s and done after 2.6 s, so with a look-around of 2.5 s the
    // arrival fell in the last tenth of a second of the run before.
    Run(2.4);
    EXPECT_EQ(h.GetStatus(), "seekRotations");
    Run(0.2);
    EXPECT_EQ(h.GetStatus(), "restBeforeBack") << "the look-around lasts 2.5 s";
    Run(1.0);
    EXPECT_EQ(h.GetStatus(), "backToLastPatrolPoint");
}

TEST_F(EnemyControlTest, ACalledFriendThatNeverArrivesGivesUpTenSecondsAfterTheCall) {
    GuardSetup helper;
    helper.id = "helper";
    helper.x = 5;
    // At 0.1 m/s the helper covers about a metre in ten seconds. The point is about 7.7 m away and
    // it would have to come within 3 m.
    helper.runSpeed = 0.1f;
    helper.path = {{5, 0}};
    GuardSetup caller;
    caller.path = {{0, 0}};
    EnemyControl& g = LoadGuard(caller, Guard(helper));
    EnemyControl& h = GuardNamed("helper");
    // Just inside the caller's view radius of 6, which is why the caller must not walk off.
    PlaceThief({0, 0.3f, 5.9f});  // far enough from the helper
    Frame();
    ASSERT_EQ(g.GetStatus(), "beforeFollow");
    PlaceThief({0, 0.3f, -15});
    // 9.9 s and then 10.1 s after the call, one on each side of the limit.
    Run(9.9);
    EXPECT_EQ(h.GetStatus(), "seekTarget");
    Run(0.2);
    EXPECT_EQ(h.GetStatus(), "restBeforeBack");
}

TEST_F(EnemyControlTest, ASightingDuringTheLookAroundStopsItAndTheSearchSpotBecomesTheWayBack) {
    GuardSetup helper;
    helper.id = "helper";
    helper.x = 5;
    helper.yaw = 180;
    helper.path = {{5, 0}};
    EnemyControl& g = LoadGuard({}, Guard(helper));
    EnemyControl& h = GuardNamed("helper");
    Spot(g);
    PlaceThief({0, 0.3f, -15});
    Run(3.0);
    ASSERT_EQ(h.GetStatus(), "seekRotations");
    // Checked first, so that finding it inactive later proves the sighting stopped it.
    ASSERT_TRUE(h.rotationSequence.IsActive());
    const glm::vec3 searchSpot = h.GetTransform().Position();
    h.FoundTarget(*thief, false);
    EXPECT_EQ(h.GetStatus(), "beforeFollow");
    EXPECT_FALSE(h.rotationSequence.IsActive()) << "killed without its completion";
    // The point to return to is wherever the guard stood at the latest sighting, even when that is
    // off its path.
    EXPECT_EQ(h.lastPatrolPoint, searchSpot);
    // Letting the look-around complete would have sent the helper to rest, so no such entry may
    // exist.
    EXPECT_EQ(Count("helper restBeforeBack"), 0);
    // The friends this helper can call: g1 is chasing, so nobody.
    EXPECT_EQ(Count("g1 startSeekTarget"), 0);
}

TEST_F(EnemyControlTest, PatrolEmotesShowForThreeSecondsThenRestTwoToFourteenWholeSeconds) {
    EnemyControl& g = LoadGuard();
    // Time may already have passed since the gap was drawn, so the lower bound gives a tenth of a
    // second.
    const double first = g.nextRandomSmile - engine.GetClock().GameTime();
    EXPECT_GE(first, 2.0 - 0.1);
    EXPECT_LE(first, 14.0);
    ASSERT_TRUE(RunUntil([&] { return g.randomWalkSmileShowing; }, 15));
    const auto& happy = SmileController::kHappySmiles;
    EXPECT_NE(std::find(happy.begin(), happy.end(), Smile(g)), happy.end()) << Smile(g);
    const double shownAt = engine.GetClock().GameTime();
    EXPECT_NEAR(g.nextRandomSmile, shownAt + 3.0, 0.02);
    ASSERT_TRUE(RunUntil([&] { return !g.randomWalkSmileShowing; }, 3.1));
    EXPECT_NEAR(engine.GetClock().GameTime(), shownAt + 3.0, 0.02);
    const double gap = g.nextRandomSmile - engine.GetClock().GameTime();
    EXPECT_GE(gap, 2.0 - 0.02);
    EXPECT_LE(gap, 14.0);
    // The gap is drawn as a whole number; the tolerance covers the frame in which the emote ended.
    EXPECT_NEAR(gap, std::round(gap), 0.02) << "whole seconds";
}

TEST_F(EnemyControlTest, FootstepsSoundOnlyWhileTheGuardIsOnTheMoveWithAPitchAroundNinePTenths) {
    EnemyControl& g = LoadGuard();
    AudioSource& step = *g.stepSound;
    // Goes through the guard's own table of names, so a status added later is covered as well.
    for (const std::string_view name : EnemyControl::kStatusNames.Names()) {
        SCOPED_TRACE(name);
        const GuardStatus status = EnemyControl::kStatusNames.Parse(name);
        g.ChangeStatus(status);
        // Silences anything the status change may have started, so what plays afterwards comes
        // from Step alone.
        step.Stop();
        g.Step();
        const bool moving =
            std::find(g.stepStatuses.begin(), g.stepStatuses.end(), status) != g.stepStatuses.end();
        EXPECT_EQ(step.IsPlaying(), moving);
        if (moving) {
            // The range is 0.9 plus or minus 0.25.
            EXPECT_GE(step.Pitch(), 0.65f);
            EXPECT_LE(step.Pitch(), 1.15f);
        }
    }
}

TEST_F(EnemyControlTest, FightHidesTheModelAndTheDirectorShowsItAgain) {
    EnemyControl& g = LoadGuard();
    GameObject& body = *g.hideSkin->skinsToHide.front();
    // Called directly, without a chase, to show that the fight itself hides the model.
    g.Fight();
    EXPECT_FALSE(body.ActiveSelf());
    g.ShowMeshModel();
    EXPECT_TRUE(body.ActiveSelf());
}

TEST_F(EnemyControlTest, NothingIsFoundOnceTheLevelIsFinished) {
    EnemyControl& g = LoadGuard();
    director->levelFinished = true;
    // The same 3 m ahead at which Spot gets a sighting within one frame, so only the finished
    // level can explain the silence.
    PlaceThief({0, 0.3f, 3});
    Run(0.2);
    EXPECT_EQ(g.GetStatus(), "walk");
    EXPECT_EQ(director->alarmsAffected, 0);
}

}  // namespace
}  // namespace bw::test
