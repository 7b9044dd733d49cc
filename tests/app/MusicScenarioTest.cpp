// The music of a level through the real executable: what the trace's "music" lines say when.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.hpp"

namespace bw::test {
namespace {

// The first "music" line with these fields at or after `from` seconds; null when there is none.
const nlohmann::json* Find(const GameRun& run, const nlohmann::json& fields, double from = 0) {
    for (const auto& line : run.trace) {
        // The type is tested first, so the time is read from music lines only. The bound is
        // inclusive: a line at exactly `from` still matches.
        if (line["type"] != "music" || line["time"].get<double>() < from) continue;
        bool all = true;
        // Fields the caller leaves out are not compared, so a shorter list matches more lines. The
        // contains check comes first because reading a missing key of a const json object is
        // undefined.
        for (const auto& [k, v] : fields.items())
            if (!line.contains(k) || line[k] != v) all = false;
        // The pointer leads into run.trace, so it is valid only while the caller keeps its
        // GameRun.
        if (all) return &line;
    }
    return nullptr;
}

// The time of the first line of this type and object with the given status. Without one it is -1,
// which the callers' greater-than checks turn into a failure.
double TimeOf(const GameRun& run, const std::string& type, const std::string& object,
              const std::string& status) {
    for (const auto& line : run.Lines(type, object))
        if (line.value("status", "") == status) return line["time"];
    return -1;
}

TEST(MusicScenarioTest, AChaseFadesTheTensionLayerInAndItFadesOutAfterTheGuardGivesUp) {
    // The camera spots the thief, follows it for five seconds and sends its guard, who chases and
    // then gives up.
    const GameRun run =
        GameRun::Play("music_chase", "--scene guard_level --input " + std::string(BW_CONTENT_DIR) +
                                         "/solutions/guard_level_camera.txt --max-seconds 60");
    ASSERT_EQ(run.code, 0) << run.output;
    const nlohmann::json* tune =
        Find(run, {{"action", "play"}, {"channel", "music"}, {"clip", "music_level"}});
    const nlohmann::json* silent =
        Find(run, {{"action", "play"}, {"channel", "music"}, {"clip", "music_tension"}});
    // Stops the test here, since the lines below dereference these pointers.
    ASSERT_TRUE(tune && silent);
    EXPECT_EQ((*silent)["volume"], 0.0) << "the tension layer runs from the start, unheard";
    EXPECT_TRUE(Find(run, {{"action", "play"}, {"channel", "ambience"}, {"clip", "ambience_room"}}));

    const double spotted = TimeOf(run, "status", "CameraSpot", "followPlayer");
    ASSERT_GT(spotted, 0);
    const nlohmann::json* in = Find(run, {{"action", "fade"}, {"clip", "music_tension"}, {"volume", 1.0}});
    ASSERT_TRUE(in);
    EXPECT_NEAR((*in)["time"].get<double>(), spotted, 0.02) << "the frame the alarm goes up";
    EXPECT_EQ((*in)["seconds"], 1.0);
    const nlohmann::json* full = Find(run, {{"action", "faded"}, {"clip", "music_tension"}, {"volume", 1.0}});
    ASSERT_TRUE(full);
    // The end of the fade is measured from its own start: a fade begun at 10.0 must be reported as
    // finished between 10.999 and 11.001.
    EXPECT_NEAR((*full)["time"].get<double>() - (*in)["time"].get<double>(), 1.0, 1e-3)
        << "one second, to the frame";
    // The search opens 0.02 seconds early, the same tolerance as for the fade, because the
    // stinger's line may be stamped slightly before the camera's status.
    EXPECT_TRUE(
        Find(run, {{"action", "play"}, {"channel", "stinger"}, {"clip", "music_alarm"}}, spotted - 0.02));

    // All calm again once the guard has given up and the camera is back on its round.
    const double gaveUp = TimeOf(run, "status", "GuardC", "restBeforeBack");
    const double cameraBack = TimeOf(run, "status", "CameraSpot", "backToPatrol");
    ASSERT_GT(gaveUp, spotted);
    // Searching from the fade in onwards keeps an earlier fade to silence from being taken for the
    // end of this chase.
    const nlohmann::json* out = Find(run, {{"action", "fade"}, {"clip", "music_tension"}, {"volume", 0.0}},
                                     (*in)["time"].get<double>());
    ASSERT_TRUE(out);
    // The later of the two decides: with the guard giving up at 20 and the camera back on patrol
    // at 23, the fade out is due at 23.
    EXPECT_NEAR((*out)["time"].get<double>(), std::max(gaveUp, cameraBack), 0.02);
    EXPECT_EQ((*out)["seconds"], 2.0);
    const nlohmann::json* quiet = Find(run, {{"action", "faded"}, {"clip", "music_tension"}, {"volume", 0.0}},
                                       (*out)["time"].get<double>());
    ASSERT_TRUE(quiet);
    EXPECT_NEAR((*quiet)["time"].get<double>() - (*out)["time"].get<double>(), 2.0, 1e-3);
    // The extra 0.01 steps over the fade out itself, which the inclusive bound would find again.
    // No volume is given, so a further fade in either direction fails.
    EXPECT_FALSE(
        Find(run, {{"action", "fade"}, {"clip", "music_tension"}}, (*out)["time"].get<double>() + 0.01))
        << "one chase, one fade in and one fade out";
}

TEST(MusicScenarioTest, TheReviveOfferDucksTheMusicAndALossEndsOnTheLostPhrase) {
    const GameRun run =
        GameRun::Play("music_loss", "--scene guard_level --input " + std::string(BW_TEST_SCENARIOS_DIR) +
                                        "/loss-after-catch.txt --max-seconds 60");
    ASSERT_EQ(run.code, 0) << run.output;
    const auto popups = run.Lines("popup_open");
    ASSERT_FALSE(popups.empty());
    const double offered = popups.front()["time"];
    // The duck is looked up by channel alone, and further down only a volume below full is
    // required, so the exact ducked level can change without breaking this test.
    const nlohmann::json* duck = Find(run, {{"action", "duck"}, {"channel", "music"}});
    ASSERT_TRUE(duck);
    EXPECT_NEAR((*duck)["time"].get<double>(), offered, 0.05);
    EXPECT_LT((*duck)["volume"].get<double>(), 1.0);
    const nlohmann::json* lost = Find(run, {{"action", "play"}, {"channel", "results"}});
    ASSERT_TRUE(lost);
    EXPECT_EQ((*lost)["clip"], "music_lose");
    // The stop may carry the same time as the phrase or stand before it in the trace. Find
    // compares times, so starting a millisecond early accepts both.
    EXPECT_TRUE(Find(run, {{"action", "stop"}, {"channel", "music"}}, (*lost)["time"].get<double>() - 0.001))
        << "the level's tune makes way for the phrase";
    EXPECT_FALSE(Find(run, {{"clip", "music_win"}}));
    // The restart from the results brings the level's tune back, calm.
    const nlohmann::json* again =
        Find(run, {{"action", "play"}, {"channel", "music"}, {"clip", "music_level"}},
             (*lost)["time"].get<double>());
    ASSERT_TRUE(again) << "the level's tune after the restart";
    // Only the time after the restart counts, so a fade in from the chase that led to the loss
    // does not fail this.
    EXPECT_FALSE(Find(run, {{"action", "fade"}, {"clip", "music_tension"}, {"volume", 1.0}},
                      (*again)["time"].get<double>()));
}

TEST(MusicScenarioTest, AQuietWinHasNoStingerNorTensionAndEndsOnTheWonPhrase) {
    const GameRun run =
        GameRun::Play("music_win", "--scene test_level --input " + std::string(BW_CONTENT_DIR) +
                                       "/solutions/test_level.txt --max-seconds 60");
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_EQ(run.report["levelFinished"], true) << run.output;
    // With only the channel given, a stinger line of any action at any time fails the test.
    EXPECT_FALSE(Find(run, {{"channel", "stinger"}}));
    EXPECT_FALSE(Find(run, {{"action", "fade"}, {"clip", "music_tension"}}));
    const nlohmann::json* won = Find(run, {{"action", "play"}, {"channel", "results"}});
    ASSERT_TRUE(won);
    EXPECT_EQ((*won)["clip"], "music_win");
}

TEST(MusicScenarioTest, TheMainMenuPlaysItsThemeAndNoAmbience) {
    const GameRun run = GameRun::Play("music_menu", "--scene MainMenu --max-seconds 2");
    ASSERT_EQ(run.code, 0) << run.output;
    // The clip is left out of the search and compared afterwards, so a wrong tune shows up by name
    // in the failure instead of as a missing line.
    const nlohmann::json* theme = Find(run, {{"action", "play"}, {"channel", "music"}});
    ASSERT_TRUE(theme);
    EXPECT_EQ((*theme)["clip"], "music_menu");
    EXPECT_FALSE(Find(run, {{"channel", "ambience"}, {"action", "play"}}));
}

}  // namespace
}  // namespace bw::test
