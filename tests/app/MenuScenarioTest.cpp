// The main menu played headless by the real executable: reaching it from a level, the shop with
// the store stand-in, premium, and starting the next level.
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

class MenuScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two checkouts running the suite at once out of each other's folders.
        dir = fs::temp_directory_path() / ("bw_menu_" + std::to_string(::getpid()) + "_" + Name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(BW_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The test level under another name in the temporary content folder, with the HUD template in
    // place of its hand-built HUD.
    fs::path Level(const std::string& name) const {
        const fs::path path = dir / "content" / "scenes" / (name + ".json");
        WriteLevelCopy("test_level", name, path);
        return path;
    }
    // `script` with its way out of the results (WAYOUT) replaced.
    fs::path Script(const std::string& script, const std::string& wayOut) const {
        std::ifstream in(fs::path(BW_TEST_SCENARIOS_DIR) / script);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (const auto at = text.find("WAYOUT"); at != std::string::npos) text.replace(at, 6, wayOut);
        const fs::path path = dir / script;
        std::ofstream(path) << text;
        return path;
    }
    GameRun Play(const std::string& arguments) const {
        return GameRun::Play(
            "menu_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()),
            "--content " + (dir / "content").string() + " --max-seconds 120 " + arguments);
    }
    static std::string Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
    static std::vector<std::string> Scenes(const GameRun& run) {
        std::vector<std::string> out;
        for (const auto& l : run.Lines("scene_load")) out.push_back(l["scene"]);
        return out;
    }

    fs::path dir;
};

TEST_F(MenuScenarioTest, AWonLevelLeadsToTheMenuWhosePlayButtonStartsTheNextLevel) {
    struct Case {
        std::string level;  // run as a catalogue level or not
        std::string wayOut;
        std::vector<std::string> scenes;
        int levelId;
    };
    Level("c2");
    // A level outside the catalogue goes to the menu even by "next", and leaves no progress: play
    // starts the campaign from its first level.
    for (const Case& c : {Case{"c1", "menu", {"c1", "MainMenu", "c2"}, 2},
                          Case{"custom_level", "next", {"custom_level", "MainMenu", "c1"}, 1}}) {
        const GameRun run = Play("--scene " + Level(c.level).string() + " --input " +
                                 Script("win-then-menu.txt", c.wayOut).string());
        ASSERT_EQ(run.code, 0) << run.output;
        EXPECT_EQ(Scenes(run), c.scenes) << c.level;
        EXPECT_EQ(run.report["scene"], c.scenes.back()) << c.level;
        EXPECT_EQ(run.report["levelId"], c.levelId) << c.level;
    }
}

TEST_F(MenuScenarioTest, ACoinPackIsAddedAndSavedOnlyWhenTheStoreSaysBought) {
    struct Case {
        std::string store;
        int balance;
        std::string result;
    };
    for (const Case& c :
         {Case{"buy", 1000, "bought"}, Case{"cancel", 0, "cancelled"}, Case{"fail", 0, "failed"}}) {
        const GameRun run = Play("--scene MainMenu --store " + c.store + " --input " + BW_TEST_SCENARIOS_DIR +
                                 "/menu-buy-coins.txt");
        ASSERT_EQ(run.code, 0) << run.output;
        EXPECT_EQ(run.report["balance"], c.balance) << c.store;
        const auto store = run.Lines("store");
        ASSERT_EQ(store.size(), 2u) << c.store;
        EXPECT_EQ(store[0]["call"], "Purchase");
        EXPECT_EQ(store[0]["product"], "coins_1000");
        EXPECT_EQ(store[1]["result"], c.result) << c.store;
        const auto saves = run.Lines("save");
        const auto messages = run.Lines("message");
        const bool purchaseLogged =
            std::any_of(run.record.begin(), run.record.end(), [](const nlohmann::json& l) {
                return l.value("event", "") == "coins_purchase" && l["params"]["type"] == "coins_1000";
            });
        if (c.store == "buy") {
            ASSERT_EQ(saves.size(), 1u);
            EXPECT_EQ(saves[0]["record"]["gold"], 1000);
            EXPECT_TRUE(purchaseLogged);
            EXPECT_EQ(run.Lines("drop").size(), 1u);
        } else {
            EXPECT_TRUE(saves.empty()) << c.store;
            EXPECT_FALSE(purchaseLogged) << c.store;
        }
        EXPECT_EQ(messages.size(), c.store == "fail" ? 1u : 0u) << c.store;
    }
}

TEST_F(MenuScenarioTest, PremiumBoughtInTheMenuReloadsItWithTheGrantedPopupAndNoBanner) {
    const GameRun run =
        Play("--scene MainMenu --input " + std::string(BW_TEST_SCENARIOS_DIR) + "/menu-premium.txt");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_THAT(Scenes(run), ::testing::ElementsAre("MainMenu", "MainMenu"));
    const auto saves = run.Lines("save");
    ASSERT_EQ(saves.size(), 2u);  // premium granted, then the popup's save
    EXPECT_EQ(saves[0]["record"]["premiumPurchased"], true);
    int banners = 0;
    for (const auto& ad : run.Lines("ad")) banners += ad["call"] == "Show" && ad["ad"] == "banner";
    EXPECT_EQ(banners, 1);  // only before premium
    std::vector<std::string> popups;
    for (const auto& p : run.Lines("popup_open")) popups.push_back(p["popup"]);
    EXPECT_THAT(popups, ::testing::ElementsAre("GetPremPopup", "PremiumPurchased"));
    const bool logged = std::any_of(run.record.begin(), run.record.end(), [](const nlohmann::json& l) {
        return l.value("event", "") == "level_end" &&
               l["params"].value("source", "") == "main_menu_battle_screen";
    });
    EXPECT_TRUE(logged);
}

TEST_F(MenuScenarioTest, TheStoreOptionTakesItsOutcomesOnly) {
    const GameRun run = Play("--scene MainMenu --frames 2 --store sometimes");
    EXPECT_EQ(run.code, 2);
    EXPECT_THAT(run.output, ::testing::HasSubstr("--store"));
}

}  // namespace
}  // namespace bw::test
