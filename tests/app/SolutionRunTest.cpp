// Plays the shipped levels with their solution scripts through the real executable.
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

// The scene name also picks the script: test_level is played with solutions/test_level.txt from
// the content folder.
GameRun Play(const std::string& scene) {
    return GameRun::Play("solution_" + scene, "--scene " + scene + " --input " + std::string(BW_CONTENT_DIR) +
                                                  "/solutions/" + scene + ".txt --max-seconds 300");
}

// Lists the wanted events in the order of the trace, whatever the order of the wanted types. A
// pickup carries its item, as in "pickup coin"; other events are the bare type.
std::vector<std::string> TraceTypes(const GameRun& run, const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (const auto& line : run.trace) {
        const std::string type = line["type"];
        if (std::find(wanted.begin(), wanted.end(), type) == wanted.end()) continue;
        out.push_back(type == "pickup" ? "pickup " + line["item"].get<std::string>() : type);
    }
    return out;
}

TEST(SolutionRunTest, TheTestLevelIsWonWithThreeStars) {
    const GameRun run = Play("test_level");
    ASSERT_EQ(run.code, 0) << run.output;
    // Checked before the fields are read, because looking up a key in a JSON value that is not an
    // object is an error.
    ASSERT_TRUE(run.report.is_object()) << run.output;
    EXPECT_EQ(run.report["levelFinished"], true);
    EXPECT_EQ(run.report["stars"], 3);
    EXPECT_EQ(run.report["coins"], run.report["maxCoins"]);
    EXPECT_EQ(run.report["chests"], run.report["maxChests"]);
    EXPECT_EQ(run.report["maxChests"], 2);
    EXPECT_EQ(run.report["alarms"], 0);
    // The whole sequence must match, so an extra or missing event of these four types fails too.
    // The second chest comes only after the gate has opened.
    EXPECT_THAT(TraceTypes(run, {"pickup", "gate_open", "level_finished", "popup_open"}),
                ::testing::ElementsAre("pickup coin", "pickup coin", "pickup coin", "pickup key_yellow",
                                       "pickup coin", "pickup chest", "gate_open", "pickup chest",
                                       "level_finished", "popup_open"));
}

}  // namespace
}  // namespace bw::test
