// Starts of the whole game through the real executable: the boot scene, the consent question, the
// first level, and a second start on the same data folder.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameRun.hpp"
#include "game/progress/Helpers.hpp"
#include "game/services/SafePrefs.hpp"
#include "platform/KeyValueStore.hpp"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

// Paths of the two popups whose buttons the scripts tap; the closing slash lets a button's name be
// appended directly.
constexpr const char* kPopup = "BootCanvas/ConsentPopup/";
constexpr const char* kResults = "HUD/MainCanvas/ResultsPopup/";

// A content folder that is the game's own, except that the first and second campaign levels are
// copies of the test level (it has coins to win, and its solution is fixed), so these runs test the
// start-up and not the campaign's content.
class BootRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs that happen at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("bw_boot_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run with the same process id may have left, since stored answers
        // and saves would change the start being tested.
        fs::remove_all(dir);
        content = dir / "content";
        data = dir / "data";
        const fs::path real = BW_CONTENT_DIR;
        // "scenes" is a real folder and not a link, so that single levels can be replaced in it
        // while everything else still points at the game's content.
        fs::create_directories(content / "scenes");
        for (const auto& entry : fs::directory_iterator(real)) {
            if (entry.path().filename() != "scenes")
                fs::create_directory_symlink(entry.path(), content / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(real / "scenes")) {
            const auto name = entry.path().stem();
            // c1 and c2 are left unlinked because writing to a link would write through to the
            // game's own level files.
            if (name != "c1" && name != "c2")
                fs::create_symlink(entry.path(), content / "scenes" / entry.path().filename());
        }
        for (const char* level : {"c1", "c2"}) WriteTestLevelAs(level);
    }
    // Removes the links themselves and not what they point to, so the real content stays.
    void TearDown() override { fs::remove_all(dir); }

    void WriteTestLevelAs(const std::string& name) const {
        WriteLevelCopy("test_level", name, content / "scenes" / (name + ".json"));
    }

    // The solution of level one, the test level's copy.
    std::string SolutionOfLevelOne() const {
        // Read from the real content folder under the test level's name; it fits c1 because c1 is
        // a copy of that level.
        std::ifstream in(fs::path(BW_CONTENT_DIR) / "solutions" / "test_level.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path Script(const std::string& name, const std::string& text) const {
        const fs::path path = dir / name;
        // The temporary stream closes at the end of the statement, so the script is complete on
        // disk before a game is started with it.
        std::ofstream(path) << text;
        return path;
    }

    // Each start within a test uses the same data folder, so a later one finds the answer and the
    // saves of those before it. The label only tells the runs apart.
    GameRun Start(const std::string& label, const std::string& arguments) const {
        return GameRun::Play("boot_" + label, "--scene boot --content " + content.string() + " " + arguments,
                             data);
    }

    static std::vector<nlohmann::json> OfType(const GameRun& run, const std::string& type) {
        std::vector<nlohmann::json> out;
        for (const auto& line : run.trace)
            if (line["type"] == type) out.push_back(line);
        return out;
    }
    static std::vector<std::string> ScenesLoaded(const GameRun& run) {
        std::vector<std::string> out;
        for (const auto& line : OfType(run, "scene_load")) out.push_back(line["scene"]);
        return out;
    }
    // Compares the whole text of a log line, so the asterisks in the mode lines count too.
    static bool Logged(const GameRun& run, const std::string& text) {
        const auto logs = OfType(run, "log");
        return std::any_of(logs.begin(), logs.end(),
                           [&](const nlohmann::json& l) { return l["text"] == text; });
    }

    fs::path dir;
    fs::path content;
    fs::path data;
};

TEST_F(BootRunTest, AFirstStartAsksThenANoPlaysLevelOneAndTheNextStartGoesToTheMenuWithTheCoins) {
    // Answers No, plays level one by its solution, declines the doubled reward with "no-x2" and
    // moves on with "next". The waits give the popups time to appear before they are tapped.
    const fs::path first = Script(
        "first.txt", std::string("wait 0.2\ntap ") + kPopup + "NoButton\nwait 0.2\n" + SolutionOfLevelOne() +
                         "\nwait 3\ntap " + kResults + "no-x2\nwait 1\ntap " + kResults + "next\nwait 0.5\n");
    const GameRun run = Start("first", "--input " + first.string() + " --max-seconds 120");
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_EQ(OfType(run, "consent_dialog").size(), 1u);
    EXPECT_TRUE(Logged(run, "PROD MODE **************"));
    EXPECT_TRUE(Logged(run, "No - click"));
    const auto ads = OfType(run, "ads_init");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0]["consent"], false);
    // c1 loads after the answer and c2 after "next".
    EXPECT_EQ(ScenesLoaded(run), (std::vector<std::string>{"boot", "c1", "c2"}));
    const auto channel = OfType(run, "notification_channel");
    ASSERT_EQ(channel.size(), 1u);
    EXPECT_EQ(channel[0]["id"], "brindlewick");
    EXPECT_EQ(channel[0]["importance"], "high");
    const auto record = std::find_if(run.record.begin(), run.record.end(), [](const nlohmann::json& l) {
        // The default "" lets record lines without a "call" be passed over.
        return l.value("call", "") == "RegisterChannel";
    });
    ASSERT_NE(record, run.record.end()) << "the channel is in the data folder's service record";
    EXPECT_EQ((*record)["channel"]["description"], "Brindlewick Game Notifications");

    const auto saves = OfType(run, "save");
    ASSERT_FALSE(saves.empty());
    // The amount is taken from the last save and not written into the test; the second start's
    // balance is compared with it below.
    const int coins = saves.back()["record"]["gold"];
    EXPECT_GT(coins, 0);
    EXPECT_EQ(saves.back()["record"]["maxCompletedLvlId"], 1);
    {
        // The block closes the store again before the next start, which would be refused while the
        // folder is in use.
        auto store = KeyValueStore::Open(data, KeyValueStore::OpenOptions{std::chrono::milliseconds(0)});
        // The default -1 differs from both stored answers, so a missing key cannot pass for one of
        // them.
        EXPECT_EQ(SafePrefs::GetInt(*store, "result_gdpr", -1), 1);
        EXPECT_TRUE(SafePrefs::HasKey(*store, "result_gdpr_sdk"));
        EXPECT_EQ(SafePrefs::GetInt(*store, "result_gdpr_sdk", -1), 0);
        // Both sides are compared as parsed JSON, so spacing and key order in the stored text do
        // not matter.
        const auto stored = nlohmann::json::parse(Helpers::Base64Decode(store->GetString("save_data")));
        EXPECT_EQ(stored, saves.back()["record"]) << "the last save is what the store holds";
    }

    // Runs without a script: with the question answered and level one completed, the start has to
    // reach the menu by itself.
    const GameRun second = Start("second", "--frames 20");
    ASSERT_EQ(second.code, 0) << second.output;
    EXPECT_TRUE(OfType(second, "consent_dialog").empty());
    const auto ads2 = OfType(second, "ads_init");
    ASSERT_EQ(ads2.size(), 1u);
    EXPECT_EQ(ads2[0]["consent"], false) << "the answer given at the first start";
    const auto requests = OfType(second, "scene_request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["scene"], "Scenes/MainMenu");
    EXPECT_EQ(second.report["balance"], coins);

    // Debug mode gives the debug coins after the record and the ad network's testing mode.
    const GameRun debug = Start("debug", "--debug --frames 5");
    ASSERT_EQ(debug.code, 0) << debug.output;
    EXPECT_TRUE(Logged(debug, "DEBUG MODE **************"));
    // Exactly 100000 although the record already holds coins, so the debug amount replaces the
    // balance and is not added to it.
    EXPECT_EQ(debug.report["balance"], 100000);
    ASSERT_EQ(OfType(debug, "ads_init").size(), 1u);
    EXPECT_EQ(OfType(debug, "ads_init")[0]["testing"], true);
}

TEST_F(BootRunTest, AYesIsRememberedAndAHandEditOfTheAnswerMeansNoConsent) {
    const GameRun first = Start(
        "yes",
        "--input " +
            Script("yes.txt", std::string("wait 0.2\ntap ") + kPopup + "YesButton\nwait 0.2\n").string());
    ASSERT_EQ(first.code, 0) << first.output;
    ASSERT_EQ(OfType(first, "ads_init").size(), 1u);
    EXPECT_EQ(OfType(first, "ads_init")[0]["consent"], true);
    // With no level completed the game goes straight to c1 after the answer, where the test above
    // ends up in c2.
    EXPECT_EQ(ScenesLoaded(first), (std::vector<std::string>{"boot", "c1"})) << "no level completed yet";

    const GameRun second = Start("yes_again", "--frames 5");
    EXPECT_TRUE(OfType(second, "consent_dialog").empty());
    ASSERT_EQ(OfType(second, "ads_init").size(), 1u);
    EXPECT_EQ(OfType(second, "ads_init")[0]["consent"], true);

    {
        auto store = KeyValueStore::Open(data, KeyValueStore::OpenOptions{std::chrono::milliseconds(0)});
        // Goes round SafePrefs' own setter and writes the salted value under the stored key. 0 is
        // what a No leaves, as the first test checks, and 0 ^ kSalt is simply kSalt.
        store->SetInt(SafePrefs::StoreKey("result_gdpr_sdk"), 0 ^ SafePrefs::kSalt);
    }
    const GameRun edited = Start("edited", "--frames 5");
    // Only the answer was edited and not "result_gdpr", so the question still counts as asked and
    // does not come back.
    EXPECT_TRUE(OfType(edited, "consent_dialog").empty());
    ASSERT_EQ(OfType(edited, "ads_init").size(), 1u);
    EXPECT_EQ(OfType(edited, "ads_init")[0]["consent"], false);
}

TEST_F(BootRunTest, ThePageLinksOpenThePagesAndAStartOnAFolderInUseIsRefused) {
    // Taps both links but neither answer, so the dialog is still open when the script ends.
    const GameRun run =
        Start("links", "--input " + Script("links.txt", std::string("wait 0.2\ntap ") + kPopup +
                                                            "PrivacyPolicyButton\nwait 0.1\ntap " + kPopup +
                                                            "TermsButton\nwait 0.2\n")
                                        .string());
    ASSERT_EQ(run.code, 0) << run.output;
    const auto urls = OfType(run, "open_url");
    ASSERT_EQ(urls.size(), 2u);
    // Compares only the part from the last slash on, so the test does not depend on the site that
    // hosts the pages.
    EXPECT_EQ(urls[0]["url"].get<std::string>().substr(urls[0]["url"].get<std::string>().rfind('/')),
              "/privacy-policy.html");
    EXPECT_EQ(urls[1]["url"].get<std::string>().substr(urls[1]["url"].get<std::string>().rfind('/')),
              "/terms-conditions.html");
    // The one load is the boot scene itself; a second would mean the game went on without an
    // answer.
    EXPECT_EQ(OfType(run, "scene_load").size(), 1u) << "the dialog waits for an answer";

    // Must stay alive until the start below has returned, because holding the store open is what
    // makes the folder count as in use.
    auto held = KeyValueStore::Open(data, KeyValueStore::OpenOptions{std::chrono::milliseconds(0)});
    const GameRun refused = Start("in_use", "--frames 5");
    EXPECT_EQ(refused.code, 3) << refused.output;
    EXPECT_NE(refused.output.find("in use"), std::string::npos) << refused.output;
    // The refusal comes before the game has traced anything.
    EXPECT_TRUE(refused.trace.empty());
}

}  // namespace
}  // namespace bw::test
