// Hand-built levels may lack a part the director or a popup uses: the game goes on without that
// step and names the missing part once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/LogCapture.hpp"
#include "game/level/LevelFixture.hpp"
#include "game/level/PopUpGameResults.hpp"
#include "game/level/PopupYouDied.hpp"

namespace bw::test {
namespace {

// Loads scenes that leave out the HUD, the gate or the director and reads the log to see which
// steps were skipped. The level state is checked as well, since skipping a step must not stop the
// counting.
class MissingPartsTest : public LevelFixture {
protected:
    // Counts lines equal to the whole text, so a message said twice gives 2 and one with other
    // wording gives 0.
    int Times(const std::string& line) const {
        const std::vector<std::string> lines = log.Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // Takes the scene's objects as comma-separated JSON without the enclosing brackets. A
    // SceneDirector must be among them, because the result is dereferenced.
    SceneDirector& LoadText(const std::string& objects) {
        source->scenes["c2"] = R"({"name": "c2", "objects": [)" + objects + "]}";
        engine.LoadScene("c2");
        engine.FinishFrame();
        Frame();
        return *engine.FindObjectOfType<SceneDirector>();
    }
    LogCapture log;
};

// Has neither a MainCanvas nor a gate. With a single chest, one chest pickup is enough to reach
// the opening of the exit.
constexpr const char* kDirector = R"(
    {"id": "director", "components": [{"type": "SceneDirector", "popUpYouDied": "#death_popup",
      "popUpGameResults": "#results_popup"}]},
    {"id": "player", "tag": "Player", "components": [{"type": "PlayerControls"}]},
    {"id": "chest", "components": [{"type": "ChestController", "name": "chest"}]})";

TEST_F(MissingPartsTest, WithoutHudAndGateTheLevelPlaysOnAndNamesEachPartOnce) {
    SceneDirector& d = LoadText(kDirector);
    d.PickUpItem("coin");
    // The second coin gives the missing HUD another chance to be reported; the count below must
    // still be 1.
    d.PickUpItem("coin");
    d.PickUpItem("chest");  // the last chest: the gate would open
    // The flag records that the exit was earned, even though there is no gate to move.
    EXPECT_TRUE(d.gateOpened);
    // These calls lead to popups or undo a loss, steps that would use the HUD; they must return
    // quietly.
    d.RevivePopup();
    d.EndGamePopup();
    d.ResurrectPlayer();
    Run(1);
    EXPECT_EQ(Times("SceneDirector: no MainCanvas; showing the counts is skipped"), 1);
    EXPECT_EQ(Times("SceneDirector: no GateController; opening the exit gate is skipped"), 1);
    // Said where it was first missed, and not again for the popups.
    const std::vector<std::string> lines = log.Lines();
    // Searches for part of the message, so a second report about the canvas with a different
    // skipped step would be counted too.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("no MainCanvas") != std::string::npos; }),
        1);
    EXPECT_EQ(d.currentCoinsCount, 2);
    EXPECT_EQ(Count<PopupYouDied>() + Count<PopUpGameResults>(), 0);
}

TEST_F(MissingPartsTest, ADisabledDirectorStillTakesThePickups) {
    // It never starts, so it has found nothing.
    std::string objects = kDirector;
    // 23 is the length of the replaced text: 6 characters for the quoted key, 2 for the colon and
    // space, 15 for the quoted type name. It must change along with that text.
    objects.replace(objects.find(R"("type": "SceneDirector")"), 23,
                    R"("type": "SceneDirector", "enabled": false)");
    SceneDirector& d = LoadText(objects);
    // Called directly, so the pickup arrives although the component is disabled. The gate is then
    // found to be lacking at this moment and not at the start.
    d.PickUpItem("chest");
    d.PickUpItem("coin");
    d.EndGamePopup();
    EXPECT_TRUE(d.gateOpened);
    EXPECT_TRUE(log.Contains("SceneDirector: no GateController; opening the exit gate is skipped"));
}

TEST_F(MissingPartsTest, PopupTemplatesLoadedAsScenesOpenWithoutTheLevel) {
    struct Case {
        std::string templateName;
        std::vector<std::string> operations;
    };
    // The operations are the strings passed to CallOperation. They are called one after another on
    // the same popup, so later ones may arrive when it has already been answered.
    const std::vector<Case> cases = {
        {"death_popup", {"ResurrectAdsClick", "GetPremiumPopup", "NoResurrect"}},
        {"results_popup",
         {"GetXCoinsClick", "DontMultipleCoins", "SkipLevel", "GetPremiumPopup", "NextLevel", "RestartLevel",
          "BackToMenu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        std::ifstream in(std::filesystem::path(BW_CONTENT_DIR) / "templates" / (c.templateName + ".json"));
        std::stringstream file;
        file << in.rdbuf();
        // The template's JSON stands in as the whole scene, which leaves the popup without a HUD
        // or director around it.
        source->scenes["c2"] = file.str();
        engine.LoadScene("c2");
        engine.FinishFrame();
        Run(0.5);  // opened
        // Looked up by the common base class, so one loop serves both popups.
        auto* popup = engine.FindObjectOfType<PopUpClass>();
        ASSERT_NE(popup, nullptr);
        for (const std::string& operation : c.operations) popup->CallOperation(operation);
        Run(12);  // past the revive countdown
        EXPECT_TRUE(log.Contains("popup: no MainCanvas; the dark overlay is skipped"));
        EXPECT_TRUE(log.Contains("popup: no SceneDirector; the level's answer to the popup is skipped"));
    }
}

}  // namespace
}  // namespace bw::test
