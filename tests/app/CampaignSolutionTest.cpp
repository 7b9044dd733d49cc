// Every campaign level's solution script (content/solutions/cN.txt) wins its level with three stars
// through the real executable: every coin and chest taken, no alarm.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "GameRun.hpp"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

// The levels that have a solution, found from the files so that new levels join by themselves.
std::vector<std::string> SolvedLevels() {
    static const std::regex campaign(R"(c[0-9]+)");
    std::vector<std::string> levels;
    for (const auto& entry : fs::directory_iterator(fs::path(BW_CONTENT_DIR) / "solutions")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".txt" && std::regex_match(stem, campaign)) levels.push_back(stem);
    }
    std::sort(levels.begin(), levels.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a.substr(1)) < std::stoi(b.substr(1));
    });
    return levels;
}

class CampaignSolutionTest : public ::testing::TestWithParam<std::string> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CampaignSolutionTest);

TEST_P(CampaignSolutionTest, WinsWithThreeStars) {
    const std::string level = GetParam();
    const GameRun run =
        GameRun::Play("campaign_" + level, "--scene " + level + " --input " + std::string(BW_CONTENT_DIR) +
                                               "/solutions/" + level + ".txt --max-seconds 400");
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_TRUE(run.report.is_object()) << run.output;
    EXPECT_EQ(run.report["levelFinished"], true);
    EXPECT_EQ(run.report["stars"], 3);
    EXPECT_EQ(run.report["alarms"], 0);
    EXPECT_GT(run.report["maxChests"], 0);
    EXPECT_EQ(run.report["chests"], run.report["maxChests"]);
    EXPECT_EQ(run.report["coins"], run.report["maxCoins"]);
    // A catalogue level, not a custom one.
    EXPECT_GT(run.report["levelId"], 0);
    const auto finished = run.Lines("level_finished");
    ASSERT_EQ(finished.size(), 1u);
    RecordProperty("solution_seconds", std::to_string(finished[0]["time"].get<double>()));
}

INSTANTIATE_TEST_SUITE_P(Levels, CampaignSolutionTest, ::testing::ValuesIn(SolvedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace bw::test
