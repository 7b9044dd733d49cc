// The daily chain of chests played by the real executable over several days: one run a day on the
// same data folder, the day set with --now.
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.hpp"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMenu = "MenuCanvas/MainMenuCanvas/";

class DailyQuestsScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("bw_daily_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    // A day in the menu: open the daily quests, tap `chests` in turn, close the popup.
    GameRun Day(const std::string& now, const std::vector<int>& chests) {
        const fs::path script = dir / ("day-" + now.substr(0, 10) + ".txt");
        std::ofstream out(script);
        out << "wait 0.3\ntap " << kMenu << "PanelHolder/BattlePage/DailyQuests\nwait 0.6\n";
        for (int chest : chests)
            out << "tap " << kMenu << "DailyQuestsPopup/Chest" << chest << "\nwait 0.5\n";
        out << "tap " << kMenu << "DailyQuestsPopup/Close\nwait 0.5\n";
        out.close();
        return GameRun::Play("daily", "--scene MainMenu --now " + now + " --input " + script.string(),
                             dir / "data");
    }
    static std::vector<int> ChestsClaimed(const GameRun& run) {
        std::vector<int> out;
        for (const auto& l : run.Lines("daily_chest")) out.push_back(l["chest"]);
        return out;
    }
    static std::vector<std::string> Messages(const GameRun& run) {
        std::vector<std::string> out;
        for (const auto& l : run.Lines("message")) out.push_back(l["text"]);
        return out;
    }

    fs::path dir;
};

TEST_F(DailyQuestsScenarioTest, TheChainGoesOnFromDayToDayAcrossRestartsAndStartsOverAfterAMissedDay) {
    using ::testing::ElementsAre;
    // Day one: chest 1, and chest 2 is for tomorrow.
    const GameRun first = Day("2026-03-10T10:00", {1, 2});
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_THAT(ChestsClaimed(first), ElementsAre(1));
    EXPECT_THAT(Messages(first), ElementsAre("Will be available tomorrow"));
    ASSERT_FALSE(first.Lines("save").empty());
    EXPECT_EQ(first.Lines("save").back()["record"]["gold"], 50);

    // Day two, a new process: chest 1 stays claimed, chest 2 opens.
    const GameRun second = Day("2026-03-11T08:15", {1, 2});
    ASSERT_EQ(second.code, 0) << second.output;
    EXPECT_THAT(ChestsClaimed(second), ElementsAre(2));
    EXPECT_THAT(Messages(second), ElementsAre("Quest Completed"));
    EXPECT_EQ(second.Lines("save").back()["record"]["gold"], 150);

    // Day three is missed; on day four the chain starts over at chest 1.
    const GameRun fourth = Day("2026-03-13T21:40", {3, 1});
    ASSERT_EQ(fourth.code, 0) << fourth.output;
    EXPECT_THAT(ChestsClaimed(fourth), ElementsAre(1));
    EXPECT_THAT(Messages(fourth), ElementsAre("Complete the previous quests first"));
    EXPECT_EQ(fourth.Lines("save").back()["record"]["gold"], 200);

    // What was saved is what the next start reads.
    const GameRun later =
        GameRun::Play("daily", "--scene MainMenu --now 2026-03-13T22:00 --frames 2", dir / "data");
    ASSERT_EQ(later.code, 0) << later.output;
    EXPECT_EQ(later.report["balance"], 200);
}

}  // namespace
}  // namespace bw::test
