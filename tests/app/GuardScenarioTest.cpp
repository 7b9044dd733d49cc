// Plays the guard test level through the real executable with scripted thieves and reads the trace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.hpp"

namespace bw::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Adds questions about the trace to a run and no data of its own, so a plain GameRun can be
// assigned into its base part.
struct GuardRun : GameRun {
    // Gives the order of the statuses an object went through. Only neighbouring repeats are
    // merged, so a guard that returns to "walk" shows it twice.
    std::vector<std::string> Statuses(const std::string& object) const {
        std::vector<std::string> out;
        for (const auto& line : Lines("status", object)) {
            const std::string status = line["status"];
            // A return to patrol ends in one BackToPatrol per frame of the final turn: count it once.
            if (out.empty() || out.back() != status) out.push_back(status);
        }
        return out;
    }
    // Time of the first matching trace line, or -1 when there is none. An empty object or status
    // matches any line of the type.
    double FirstTime(const std::string& type, const std::string& object = {},
                     const std::string& status = {}) const {
        for (const auto& line : Lines(type, object))
            if (status.empty() || line.value("status", "") == status) return line["time"];
        return -1;
    }
};

// The script's name picks the solution file and also labels the run's temporary folders.
GuardRun Play(const std::string& script) {
    GuardRun run;
    static_cast<GameRun&>(run) =
        GameRun::Play("guards_" + script, "--scene guard_level --input " + std::string(BW_CONTENT_DIR) +
                                              "/solutions/" + script + ".txt --max-seconds 60");
    return run;
}

TEST(GuardScenarioTest, AWalkingThiefIsSpottedChasedAndCaughtAndOnlyTheFriendInSightIsCalled) {
    const GuardRun run = Play("guard_level_spotted");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_THAT(run.Statuses("GuardA"), ElementsAre("walk", "beforeFollow", "follow", "fight"));
    // Statuses say who chased; the count of fight lines shows that the second guard's arrival did
    // not start another one.
    EXPECT_EQ(run.Lines("fight").size(), 1u) << "one fight, although the called friend catches up too";
    const auto calls = run.Lines("help_call", "GuardA");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["friend"], "GuardB");
    EXPECT_THAT(run.Statuses("GuardB"), ::testing::Contains("startSeekTarget"));
    EXPECT_THAT(run.Statuses("GuardC"), ElementsAre("walk")) << "in range, but behind the wall";
    // The pause before the chase is the gap between two trace times: 3.00 to 4.01 passes, 3.00 to
    // 4.03 does not.
    EXPECT_NEAR(
        run.FirstTime("status", "GuardA", "follow") - run.FirstTime("status", "GuardA", "beforeFollow"), 1.0,
        0.02);
    // The friend that was called in must not add an alarm of its own.
    EXPECT_EQ(run.report["alarms"], 1);
    EXPECT_EQ(run.Lines("popup_open").size(), 1u);
}

TEST(GuardScenarioTest, ACameraFollowsFiveSecondsAlertsItsGuardReturnsAndCountsOneAlarm) {
    const GuardRun run = Play("guard_level_camera");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_THAT(run.Statuses("CameraSpot"), ElementsAre("followPlayer", "backToPatrol", "patrol"));
    const double followed = run.FirstTime("status", "CameraSpot", "followPlayer");
    EXPECT_NEAR(run.FirstTime("status", "CameraSpot", "backToPatrol") - followed, 5.0, 0.02);
    // Compares the times exactly, so the camera and the guard must change status at the same
    // traced time; a delay of one frame would fail.
    EXPECT_EQ(run.FirstTime("status", "GuardC", "beforeFollow"), followed)
        << "the listed guard, alerted at once";
    // Nobody is caught here, so the guard goes through the whole way back, ending in the status it
    // began with.
    EXPECT_THAT(run.Statuses("GuardC"), ElementsAre("walk", "beforeFollow", "follow", "restBeforeBack",
                                                    "backToLastPatrolPoint", "walk"));
    EXPECT_EQ(run.Lines("alarm").size(), 1u);
    EXPECT_EQ(run.report["alarms"], 1);
    EXPECT_TRUE(run.Lines("fight").empty());
}

TEST(GuardScenarioTest, ACrateInTheBeamRaisesTheAlarmAndAGuardWalkingThroughRaisesNone) {
    const GuardRun run = Play("guard_level_laser");
    ASSERT_EQ(run.code, 0) << run.output;
    const auto alarms = run.Lines("laser_alarm");
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_EQ(alarms[0]["by"], "MovingBox");
    const auto passes = run.Lines("laser_pass");
    // Must hold before passes[0] is read below, as the vector may be empty.
    ASSERT_FALSE(passes.empty());
    EXPECT_EQ(passes[0]["guard"], "GuardB");
    EXPECT_LT(passes[0]["time"].get<double>(), alarms[0]["time"].get<double>()) << "walked through first";
    // The general alarm line carries the same time as the laser's own. An earlier one would mean
    // that the guard's walk through the beam had set it off.
    EXPECT_EQ(run.FirstTime("alarm"), alarms[0]["time"].get<double>()) << "no alarm before the crate's";
    // At least half a second has to pass: with the crate in the beam at 10.0, the guard may react
    // from 10.5 on.
    EXPECT_GE(run.FirstTime("status", "GuardB", "beforeFollow"), alarms[0]["time"].get<double>() + 0.5)
        << "the listed guard is alerted once the siren is up";
    EXPECT_EQ(run.report["alarms"], 1);
}

}  // namespace
}  // namespace bw::test
