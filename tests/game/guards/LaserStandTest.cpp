/*
 * Drives a laser stand through its on and off rhythm, its beam, its alarms and the lock a button
 * puts on it. LoadStand builds the level, finds the stand and hands it to the director, so it
 * comes before any use of either; a second call starts over with a new level. Switches are
 * collected from emitted trace events together with their game time, and alarms are counted from
 * the trace. The tests step game time forward with Run and Frame and compare the stand with its
 * timetable.
 */
#include "game/guards/LaserStand.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.hpp"
#include "engine/log/LogCapture.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/ScreenAlert.hpp"
#include "game/guards/GuardFixture.hpp"

namespace bw::test {
namespace {

// Times are in seconds. A phase lasts its configured time plus 0.3 s for the beam to narrow or
// widen, so the defaults give 2.3 s from on to off and 1.3 s from off to on.
struct StandSetup {
    float enableTime = 2, disableTime = 1;
    bool withGuards = true;
    float wallX = 8;  // 0: no wall
};

class LaserStandTest : public GuardFixture {
protected:
    void SetUp() override {
        GuardFixture::SetUp();
        // The hook is shared by the whole process and the handler captures this fixture, so the id
        // is kept for removing it in TearDown.
        switchesId =
            TraceHook::Emitted().Add([this](const std::string& type, const nlohmann::ordered_json& f) {
                if (type == "laser_switch")
                    switches.push_back({engine.GetClock().GameTime(), f["on"].get<bool>()});
            });
    }
    void TearDown() override {
        // Removed first: a handler left behind would write into a fixture that no longer exists as
        // soon as a later test emits an event.
        TraceHook::Emitted().Remove(switchesId);
        GuardFixture::TearDown();
    }

    // A stand at the origin whose emitter points along +X at knee height, a wall across the beam
    // and a listed guard far off to the side.
    void LoadStand(StandSetup s = {}, nlohmann::json extra = nlohmann::json::array()) {
        GuardSetup g;
        g.x = -10;
        g.z = 10;
        // A path of one waypoint at the guard's own position keeps it where it stands.
        g.path = {{-10, 10}};
        for (const auto& o : Guard(g)) extra.push_back(o);
        if (s.wallX != 0) extra.push_back(Box("wall", "Wall", s.wallX, 0, 0.4f, 4));
        const nlohmann::json stand = nlohmann::json::parse(R"([
          {"id": "laser", "name": "Laser", "components": [
            {"type": "LineRenderer", "widthMultiplier": 1.5},
            {"type": "AudioSource", "clip": "laser_off", "volume": 0.8, "maxDistance": 20},
            {"type": "LaserStand", "laserStart": "@emitter", "lineRenderer": "@laser:LineRenderer",
             "siren": "@siren", "lights": ["@light0:LineRenderer", "@light1:LineRenderer"],
             "preStartParticle": "@warning:ParticleEffect", "lineColor": [255, 0, 0, 200],
             "turnOnSound": "@laser:AudioSource", "volumeCoeff": 0.5, "radiusCoeff": 2}]},
          {"id": "emitter", "parent": "@laser", "position": [0, 0.5, 0], "rotation": [0, 90, 0]},
          {"id": "siren", "parent": "@laser", "position": [0, 1.05, 0]},
          {"id": "light0", "parent": "@siren", "components": [{"type": "LineRenderer"}]},
          {"id": "light1", "parent": "@siren", "components": [{"type": "LineRenderer"}]},
          {"id": "warning", "parent": "@laser", "components": [{"type": "ParticleEffect", "duration": 0.3}]}])");
        for (auto o : stand) {
            if (o["id"] == "laser") {
                // Index 2 is the LaserStand entry in the list above, so the order of the
                // components there matters.
                auto& c = o["components"][2];
                c["enableTime"] = s.enableTime;
                c["disableTime"] = s.disableTime;
                c["attentionTargets"] =
                    s.withGuards ? nlohmann::json::array({"@g1:EnemyControl"}) : nlohmann::json::array();
            }
            extra.push_back(o);
        }
        LoadGuards(extra);
        stand_ = engine.FindObjectOfType<LaserStand>();
        // LoadGuards has to run first, because it looks up the director that belongs to the new
        // level.
        director->allLaserStands = {stand_};
    }
    // Position 0 of the line is the emitter and position 1 the point where the beam stops.
    glm::vec3 BeamEnd() const { return stand_->lineRenderer->GetPosition(1); }
    float SirenHeight() const { return stand_->siren->GetTransform().LocalPosition().y; }
    // The box is a cube of 0.8 m centred on the beam's height, so the beam meets its face at x -
    // 0.4. The sync passes the new position on to physics before the next ray is cast.
    void PutBox(float x) {
        GameObject& box = engine.CreateGameObject("Crate");
        box.SetTag("MovingBox");
        box.GetTransform().SetPosition({x, 0.5f, 0});
        box.AddComponent<BoxCollider>().size = glm::vec3(0.8f);
        PhysicsWorld::Of(engine).SyncTransforms();
    }
    int Alarms() const { return Traced("laser_alarm"); }

    LaserStand* stand_ = nullptr;
    std::vector<std::pair<double, bool>> switches;
    HandlerId switchesId{};
};

TEST_F(LaserStandTest, TheBeamSwitchesInItsRhythmWithAWarningBeforeComingOn) {
    // Taken before loading, because the stand's timetable starts during LoadStand, which itself
    // runs 0.15 s.
    const double t0 = engine.GetClock().GameTime();
    LoadStand();
    // With the 0.15 s from loading this ends near t0 + 2.25: after the switch at 2.0 and before
    // the narrowing is over at 2.3.
    Run(2.1);
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_NEAR(switches[0].first, t0 + 2.0, 0.02);
    EXPECT_TRUE(stand_->enabled) << "still on while it narrows";
    EXPECT_GT(stand_->lineRenderer->WidthMultiplier(), 0.0f);
    Run(0.25);
    EXPECT_FALSE(stand_->enabled);
    EXPECT_EQ(stand_->lineRenderer->WidthMultiplier(), 0.0f);
    EXPECT_EQ(BeamEnd(), stand_->laserStart->GetTransform().Position());
    EXPECT_FALSE(stand_->preStartParticle->IsPlaying());
    // Aims at an absolute time, so that rounding to whole frames in the earlier runs doesn't add
    // up. The beam switched off at 2.0 and comes back at 3.3, so the warning starts at 2.8; the
    // extra 0.03 s steps just past that.
    Run(switches[0].first + 0.8 + 0.03 - engine.GetClock().GameTime());  // 0.5 s before coming on
    EXPECT_TRUE(stand_->preStartParticle->IsPlaying());
    Run(1.0);
    ASSERT_GE(switches.size(), 2u);
    EXPECT_NEAR(switches[1].first - switches[0].first, 1.3, 0.02) << "off for disableTime + 0.3";
    // The run ends near t0 + 3.83, later than the 3.6 at which the beam has finished widening.
    EXPECT_EQ(stand_->lineRenderer->WidthMultiplier(), 1.5f);
    Run(2.5);
    ASSERT_GE(switches.size(), 3u);
    EXPECT_NEAR(switches[2].first - switches[1].first, 2.3, 0.02) << "on for enableTime + 0.3";
    EXPECT_EQ((std::vector<bool>{switches[0].second, switches[1].second, switches[2].second}),
              (std::vector<bool>{false, true, false}));
}

TEST_F(LaserStandTest, TheBeamTellsItsFullWidthAndFlickersDimmerInItsLastMomentsOn) {
    const double t0 = engine.GetClock().GameTime();
    LoadStand();
    const LineRenderer& line = *stand_->lineRenderer;
    Run(t0 + 1.3 - engine.GetClock().GameTime());
    EXPECT_EQ(line.fullWidthMultiplier, 1.5f);
    EXPECT_EQ(line.brightness, 1.0f) << "well before the switch";
    float least = 1, most = 0;
    // Samples each frame and stops just short of the switch at 2.0. One sample could catch a
    // bright or a dark moment of the flicker, so the lowest and highest values are kept.
    while (engine.GetClock().GameTime() < t0 + 1.98) {
        Frame();
        if (engine.GetClock().GameTime() > t0 + 1.42) {
            least = std::min(least, line.brightness);
            most = std::max(most, line.brightness);
        }
    }
    EXPECT_LT(least, 0.5f) << "dimmed before switching off";
    EXPECT_GT(most, least + 0.3f) << "flickering, not a steady dim";
    // This reaches about t0 + 2.5, when the beam has gone out, and the next second passes the
    // switch back on at 3.3.
    Run(0.5);
    EXPECT_FALSE(stand_->enabled);
    Run(1.0);
    EXPECT_TRUE(stand_->enabled);
    EXPECT_EQ(line.brightness, 1.0f) << "full again once back on";
}

TEST_F(LaserStandTest, TheBeamStopsAtWallsAndPassesGuardsWhichRaiseNothing) {
    GuardSetup crossing;
    // The id g1 is already taken by the guard that LoadStand adds.
    crossing.id = "crossing";
    crossing.x = 4;
    crossing.path = {{4, 0}};
    // An on phase of 100 s keeps the rhythm out of the way, so what the beam does here has no
    // other cause.
    LoadStand({.enableTime = 100}, Guard(crossing));
    Frame();
    // The wall is 0.4 m thick and centred at x = 8, so its near face is at 7.8.
    EXPECT_NEAR(BeamEnd().x, 7.8f, 1e-3f) << "the wall's face, through the guard";
    EXPECT_EQ(stand_->lineRenderer->GetPosition(0), stand_->laserStart->GetTransform().Position());
    EXPECT_FALSE(stand_->alarm);
    EXPECT_EQ(Alarms(), 0);
}

TEST_F(LaserStandTest, NothingToStopTheBeamDrawsItWithNoLength) {
    LoadStand({.enableTime = 100, .wallX = 0});
    Frame();
    EXPECT_EQ(BeamEnd(), stand_->laserStart->GetTransform().Position());
}

TEST_F(LaserStandTest, ABoxInTheBeamRaisesOneAlarmOfThirteenSecondsThatAlertsTheListedGuards) {
    LoadStand({.enableTime = 100});
    // Added by hand to the director's object, then given a frame to show that it stays off while
    // there is no alarm.
    ScreenAlert& alert = director->GetGameObject().AddComponent<ScreenAlert>();
    Frame();
    EXPECT_FALSE(alert.active);
    PutBox(3);
    Frame();
    EXPECT_TRUE(stand_->alarm);
    EXPECT_TRUE(alert.active) << "the screen flashes while the director sees an alarm";
    // The box stands at 3 and is 0.4 m deep on either side of its centre: 3 - 0.4 = 2.6.
    EXPECT_NEAR(BeamEnd().x, 2.6f, 1e-3f);
    EXPECT_EQ(director->alarmsAffected, 1);
    const double start = engine.GetClock().GameTime();
    EXPECT_EQ(GuardNamed("g1").GetStatus(), "walk") << "alerted once the siren is up";
    // The siren takes half a second to rise from 1.05 to 1.4. The guards hear of the alarm only
    // when it is up, which is why they still walk in the frame that raised it.
    Run(0.52);
    EXPECT_NEAR(SirenHeight(), 1.4f, 1e-5f);
    EXPECT_TRUE(stand_->lights[0]->Enabled());
    EXPECT_EQ(GuardNamed("g1").GetStatus(), "beforeFollow");
    Run(start + 12.9 - engine.GetClock().GameTime());
    EXPECT_TRUE(stand_->alarm);
    EXPECT_EQ(Alarms(), 1) << "the box stays in the beam";
    EXPECT_FALSE(stand_->lights[0]->Enabled()) << "the siren goes down from 12.5 s";
    // The box has to leave the beam before the alarm ends at 13 s, or it would trip the beam again
    // at once and the alarm would still read as raised.
    for (BoxCollider* c : engine.FindObjectsOfType<BoxCollider>())
        if (c->GetGameObject().CompareTag("MovingBox")) c->GetTransform().SetPosition({0, 0.5f, 20});
    PhysicsWorld::Of(engine).SyncTransforms();
    // Goes from 12.9 s to about 13.02 s, just past the end of the alarm.
    Run(0.12);
    EXPECT_FALSE(stand_->alarm);
    EXPECT_FALSE(alert.active);
    EXPECT_NEAR(SirenHeight(), 1.05f, 1e-5f);
}

TEST_F(LaserStandTest, OnlyAThiefWhoMovesFreelyTripsTheBeam) {
    for (const char* status : {"hideInBox", "boxJumpIn", "boxJumpOut", "fight", "immortal", "move"}) {
        SCOPED_TRACE(status);
        // A new level for each status, so that no alarm or siren carries over from the one before.
        LoadStand({.enableTime = 100});
        thief->SetStatus(status);
        PlaceThief({4, 0.3f, 0});
        Frame();
        // The beam is cut by his body in each of these states, 0.35 m before his centre; the
        // status decides about the alarm, not about where the beam ends.
        EXPECT_NEAR(BeamEnd().x, 3.65f, 0.02f) << "the beam ends at the thief";
        EXPECT_EQ(stand_->alarm, std::string(status) == "move");
    }
}

TEST_F(LaserStandTest, TheBeamDetectsWhileSwitchingOffButNotWhileOff) {
    LoadStand({.enableTime = 1, .disableTime = 5});
    // Ends near 1.2 s, in the middle of the narrowing that runs from 1.0 to 1.3.
    Run(1.05);
    ASSERT_TRUE(stand_->nowEnablingDisabling);
    PutBox(3);
    Frame();
    EXPECT_TRUE(stand_->alarm);

    LoadStand({.enableTime = 1, .disableTime = 5});
    // Ends near 1.55 s, when the beam is out. It would come back only at 1.0 + 5.3 = 6.3 s, so the
    // second that follows lies wholly in the off phase.
    Run(1.4);
    ASSERT_FALSE(stand_->enabled);
    PutBox(3);
    Run(1);
    EXPECT_FALSE(stand_->alarm);
}

TEST_F(LaserStandTest, AButtonHoldsTheBeamOffAndItsReleaseBringsItBackHalfASecondLater) {
    LoadStand({.enableTime = 100, .disableTime = 1});
    stand_->Open();
    // Longer than the 0.3 s of narrowing, so the beam is fully out.
    Run(0.4);
    EXPECT_FALSE(stand_->enabled);
    // The normal off phase is 1.3 s, so without the lock the beam would be back long before this
    // ends.
    Run(5);
    EXPECT_FALSE(stand_->enabled) << "locked off";
    stand_->Close();
    Frame();
    EXPECT_TRUE(stand_->preStartParticle->IsPlaying()) << "the warning at once";
    // The frame above and this run add up to about 0.47 s, just short of the half second between
    // release and beam. The next 0.1 s passes it.
    Run(0.45);
    EXPECT_FALSE(stand_->enabled);
    Run(0.1);
    EXPECT_TRUE(stand_->enabled);
}

TEST_F(LaserStandTest, OpenWhileOffTakesEffectAfterTheNextOnPhase) {
    LoadStand({.enableTime = 1, .disableTime = 1});
    // The timetable is off at 1.0, on at 2.3 and off again at 3.6. This stops near 1.55, inside
    // the off phase, so Open finds the beam already out.
    Run(1.4);
    ASSERT_FALSE(stand_->enabled);
    stand_->Open();
    Run(1.0);
    EXPECT_TRUE(stand_->enabled) << "comes back on as scheduled";
    Run(0.5);
    EXPECT_TRUE(stand_->enabled) << "a full on phase";
    // Reaches about 4.05 s, after the switch at 3.6 and its narrowing. Unlocked, the beam would
    // return at 4.9, which the five seconds below go well past.
    Run(1.0);
    EXPECT_FALSE(stand_->enabled) << "then the lock holds it off";
    Run(5);
    EXPECT_FALSE(stand_->enabled);
}

TEST_F(LaserStandTest, TheScheduledStopStillEndsALaterAlarmEarly) {
    LoadStand({.enableTime = 100});
    stand_->Alarm();
    Run(1);
    director->StopAggro();
    // StopAggro also needs half a second to bring the siren down before the alarm is over.
    Run(0.55);
    EXPECT_FALSE(stand_->alarm);
    Run(2);
    stand_->Alarm();  // a second alarm, 3.5 s after the first
    // The stop booked by the first alarm comes due 12.5 s after it and takes another half second.
    // This run ends about 13.1 s after the first alarm, while the second one alone would last to
    // about 16.5 s. StopAggro therefore does not cancel the booked stop.
    Run(12.5 - 3.5 + 0.55);
    EXPECT_FALSE(stand_->alarm) << "the first alarm's StopAlarm ended it";
}

TEST_F(LaserStandTest, AlarmsAfterTheLevelIsFinishedAreIgnored) {
    LoadStand({.enableTime = 100});
    // Set before the box arrives, because the beam is on and would otherwise raise an alarm in the
    // next frame.
    director->levelFinished = true;
    PutBox(3);
    Run(0.2);
    EXPECT_FALSE(stand_->alarm);
    EXPECT_EQ(director->alarmsAffected, 0);
    EXPECT_EQ(Alarms(), 0) << "no alarm is written while none is raised";
}

TEST_F(LaserStandTest, SetUpColoursTheBeamScalesItsSoundsAndComplainsAboutMissingGuards) {
    LoadStand();
    EXPECT_EQ(stand_->lineRenderer->MaterialColor(), Color32(255, 0, 0, 200).ToColor());
    // The lights take the beam's red but at full opacity, not its alpha of 200.
    EXPECT_EQ(stand_->lights[1]->MaterialColor(), Color(1, 0, 0, 1));
    EXPECT_FALSE(stand_->lights[1]->Enabled());
    // The clip's volume 0.8 times the coefficient 0.5 gives 0.4, and the distance of 20 times 2
    // gives 40.
    EXPECT_FLOAT_EQ(stand_->turnOnSound->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(stand_->turnOnSound->maxDistance, 40.0f);

    // Has to exist before the level loads, since the complaint is written during loading.
    LogCapture log;
    LoadStand({.withGuards = false});
    EXPECT_TRUE(log.Contains("Add Enemies to LaserStand Laser"));
    EXPECT_FLOAT_EQ(stand_->turnOnSound->Volume(), 0.8f) << "the sounds are left as they are";
}

}  // namespace
}  // namespace bw::test
