// Whole level attempts played headless by the real executable, with the services of a real start:
// ads (--ads), analytics with its record in the data folder, the social SDK.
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

class ScenarioRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("bw_scenario_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A test level under the name of the campaign's first level, so that it runs as a level of the
    // catalogue (its events are sent), loaded from its path with the game's templates. A level that
    // still builds its HUD by hand gets the HUD template instead.
    fs::path LevelOne(const std::string& from) const {
        const fs::path path = dir / "c1.json";
        WriteLevelCopy(from, "c1", path);
        return path;
    }

    GameRun Play(const std::string& script, const std::string& ads,
                 const std::string& level = "test_level") const {
        return GameRun::Play(
            "scenario_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()),
            "--scene " + LevelOne(level).string() + " --input " + BW_TEST_SCENARIOS_DIR + "/" + script +
                " --ads " + ads + " --max-seconds 120");
    }

    static std::vector<nlohmann::json> OfType(const GameRun& run, const std::string& type) {
        std::vector<nlohmann::json> out;
        for (const auto& line : run.trace)
            if (line["type"] == type) out.push_back(line);
        return out;
    }
    // The analytics events of the record, as "name" or "name level_id=N".
    static std::vector<std::string> Events(const GameRun& run) {
        std::vector<std::string> out;
        for (const auto& line : run.record) {
            if (!line.contains("event")) continue;
            std::string text = line["event"];
            for (const auto& [k, v] : line["params"].items())
                text += " " + k + "=" + (v.is_string() ? v.get<std::string>() : v.dump());
            out.push_back(text);
        }
        return out;
    }

    fs::path dir;
};

TEST_F(ScenarioRunTest, AWinWhoseCoinsAreDoubledByAFinishedVideo) {
    const GameRun run = Play("win-doubled.txt", "finish");
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_TRUE(run.report.is_object()) << run.output;
    EXPECT_EQ(run.report["levelFinished"], true);
    EXPECT_EQ(run.report["stars"], 3);
    EXPECT_EQ(run.report["coins"], 4);
    EXPECT_EQ(run.report["balance"], 8);
    EXPECT_EQ(run.report["rewardedWatched"], 1);

    const auto closed = OfType(run, "rewarded_closed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0]["finished"], true);
    EXPECT_EQ(closed[0]["placement"], "increase-coins");
    const auto offer = OfType(run, "coins_offer_closed");
    ASSERT_EQ(offer.size(), 1u);
    EXPECT_EQ(offer[0]["mult"], 2);
    // The game stood still while the video played.
    const auto ads = OfType(run, "ad");
    ASSERT_GE(ads.size(), 2u);
    EXPECT_EQ(ads[ads.size() - 2]["call"], "Show");
    EXPECT_EQ(ads.back()["call"], "Closed");
    EXPECT_EQ(ads.back()["time"], ads[ads.size() - 2]["time"]);
    EXPECT_GE(ads.back()["frame"].get<int>() - ads[ads.size() - 2]["frame"].get<int>(), 5 * 60 - 1);

    EXPECT_THAT(Events(run), ::testing::ElementsAre("level_start level_id=1"));
    // The social SDK's calls share the record.
    EXPECT_TRUE(std::any_of(run.record.begin(), run.record.end(),
                            [](const nlohmann::json& l) { return l.value("call", "") == "ActivateApp"; }));
}

TEST_F(ScenarioRunTest, ALossAfterACatchWhoseReviveOfferRunsOutRestartsTheLevelWithTheRevivesBack) {
    const GameRun run = Play("loss-after-catch.txt", "finish", "guard_level");
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_EQ(OfType(run, "fight").size(), 1u);
    EXPECT_EQ(OfType(run, "revive_timeout").size(), 1u);
    EXPECT_TRUE(OfType(run, "revive").empty());
    const auto popups = OfType(run, "popup_open");
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0]["popup"], "PopupYouDied");
    EXPECT_EQ(popups[1]["popup"], "PopUpGameResults");
    EXPECT_EQ(popups[1]["levelCompleted"], false);
    // The offer opened 1.5 s after the catch; the results 0.45 + 10 + 0.3 s after the offer started.
    const double caught = OfType(run, "fight")[0]["time"];
    EXPECT_NEAR(popups[0]["time"].get<double>() - caught, 1.5 + 1.0 / 60, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(popups[1]["time"].get<double>() - popups[0]["time"].get<double>(), 10.75, 2.0 / 60 + 1e-6);

    EXPECT_EQ(OfType(run, "scene_load").size(), 2u);
    EXPECT_EQ(run.report["livesLeft"], 1);
    EXPECT_EQ(run.report["alarms"], 0);  // a fresh attempt
    EXPECT_THAT(Events(run), ::testing::ElementsAre("level_start level_id=1", "level_restart level_id=1",
                                                    "level_start level_id=1"));
}

TEST_F(ScenarioRunTest, AReviveByVideoLetsTheAttemptGoOnWhetherOrNotTheVideoIsWatchedToTheEnd) {
    struct Case {
        std::string ads;
        int watched;
    };
    for (const Case& c : {Case{"finish", 1}, Case{"close", 0}}) {
        const GameRun run = Play("revive-by-video.txt", c.ads, "guard_level");
        ASSERT_EQ(run.code, 0) << run.output;
        ASSERT_EQ(OfType(run, "fight").size(), 1u) << c.ads;
        ASSERT_EQ(OfType(run, "revive").size(), 1u) << c.ads;
        const auto closed = OfType(run, "rewarded_closed");
        ASSERT_EQ(closed.size(), 1u) << c.ads;
        EXPECT_EQ(closed[0]["finished"], c.watched == 1) << c.ads;
        EXPECT_EQ(run.report["rewardedWatched"], c.watched) << c.ads;
        EXPECT_EQ(run.report["livesLeft"], 0) << c.ads;
        // The game goes on: no results, the thief walked off after the revive.
        const auto popups = OfType(run, "popup_open");
        ASSERT_EQ(popups.size(), 1u) << c.ads;
        EXPECT_EQ(popups[0]["popup"], "PopupYouDied");
        EXPECT_GT(run.report["gameTime"].get<double>(), popups[0]["time"].get<double>() + 12);
        EXPECT_THAT(Events(run), ::testing::ElementsAre("level_start level_id=1", "resurrect"));
    }
}

}  // namespace
}  // namespace bw::test
