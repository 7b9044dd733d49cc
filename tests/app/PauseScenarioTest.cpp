// Pause, back and the keyboard through the real executable: scripts that use keys only.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.hpp"

namespace bw::test {
namespace {

GameRun PlayKeys(const std::string& label, const std::string& scene, const std::string& script) {
    return GameRun::Play(label, "--scene " + scene + " --input " + std::string(BW_TEST_SCENARIOS_DIR) + "/" +
                                    script + " --max-seconds 120");
}

std::vector<std::string> Types(const GameRun& run, const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (const auto& line : run.trace) {
        const std::string type = line["type"];
        if (std::find(wanted.begin(), wanted.end(), type) == wanted.end()) continue;
        std::string text = type;
        if (line.contains("popup")) text += " " + line["popup"].get<std::string>();
        if (line.contains("choice")) text += " " + line["choice"].get<std::string>();
        if (line.contains("scene")) text += " " + line["scene"].get<std::string>();
        out.push_back(text);
    }
    return out;
}

TEST(PauseScenarioTest, CaughtTheReviveDeclinedAndTheLevelRestartedFromTheKeyboard) {
    const GameRun run = PlayKeys("pause_caught_restart", "guard_level", "caught-restart-by-keys.txt");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_THAT(Types(run, {"scene_load", "fight", "popup_open", "revive_timeout", "revive"}),
                ::testing::ElementsAre("scene_load guard_level", "fight", "popup_open PopupYouDied",
                                       "popup_open PopUpGameResults", "scene_load guard_level"))
        << "declined by back, not timed out, nor revived";
    // Back declined at once: the results came well before the 10 s countdown could have ended.
    double offer = -1, results = -1;
    for (const auto& line : run.trace)
        if (line["type"] == "popup_open") (offer < 0 ? offer : results) = line["time"];
    EXPECT_LT(results - offer, 3.0);
    EXPECT_EQ(run.report["livesLeft"], 1) << "a fresh attempt";
    EXPECT_EQ(run.report["alarms"], 0);
}

TEST(PauseScenarioTest, ALevelPausedResumedAndLeftToTheMenu) {
    const GameRun run = PlayKeys("pause_resume_leave", "test_level", "pause-resume-leave.txt");
    // The menu is its own scene; without it the run ends on loading it, after the request.
    EXPECT_THAT(Types(run, {"pause", "pause_choice", "back_to_menu"}),
                ::testing::ElementsAre("pause", "pause_choice resume", "pause", "pause_choice leave",
                                       "back_to_menu MainMenu"));
    const bool menuLoaded =
        !run.Lines("scene_load").empty() && run.Lines("scene_load").back()["scene"] == "MainMenu";
    EXPECT_TRUE(menuLoaded || run.output.find("MainMenu") != std::string::npos) << run.output;

    // Paused, the game stands still: no game time passes between the pause and the resume, while
    // the frames go on.
    std::vector<nlohmann::json> pauses = run.Lines("pause"), choices = run.Lines("pause_choice");
    ASSERT_EQ(pauses.size(), 2u);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_NEAR(choices[0]["time"].get<double>(), pauses[0]["time"].get<double>(), 1.0 / 60 + 1e-6);
    EXPECT_GT(choices[0]["frame"].get<int>() - pauses[0]["frame"].get<int>(), 100) << "about 2 s of frames";
    EXPECT_EQ(pauses[0]["reason"], "back");
}

}  // namespace
}  // namespace bw::test
