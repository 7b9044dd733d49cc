/*
 * Checks that the HUD shows what happens in the level: counters, coin balance, carried keys,
 * hints, the prompt and the debug readouts. Hud() loads a small scene around the real HUD
 * template; the tests then act through the director, the player or the canvas itself and read back
 * texts, alpha values and active flags. Fades and periodic updates need game time, which Run
 * supplies. Settings and balances that the HUD should start with are set before Hud() is called.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/object/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/core/Config.hpp"
#include "game/level/LevelFixture.hpp"
#include "game/level/MainCanvas.hpp"
#include "game/level/UiKeysController.hpp"
#include "game/ui/CanvasHelper.hpp"
#include "game/ui/TimedHint.hpp"

namespace bw::test {
namespace {

// The game's own HUD template in a level with a player and a few pickups.
class MainCanvasTest : public LevelFixture {
protected:
    // Loads the scene afresh at each call and runs a frame before looking anything up. References
    // and the director pointer from an earlier call belong to the replaced scene and must not be
    // used afterwards.
    MainCanvas& Hud() {
        // The tests rely on the contents: two coins and one chest give the starting counts 0/2 and
        // 0/1, and the single chest is also the last one.
        source->scenes["c2"] = R"({"name": "c2", "objects": [
          {"id": "director", "components": [{"type": "SceneDirector", "popUpYouDied": "#death_popup",
            "popUpGameResults": "#results_popup", "fightFxEffect": "#fight"}]},
          {"id": "hud", "template": "#hud"},
          {"id": "player", "tag": "Player", "layer": 8, "position": [0, 1, -6], "components": [
            {"type": "Rigidbody", "freezeRotation": true}, {"type": "CapsuleCollider"}, {"type": "HideSkin"},
            {"type": "PlayerControls"}]},
          {"id": "gate", "position": [0, 1, 9], "components": [{"type": "BoxCollider"}, {"type": "GateControllerSoviet"}]},
          {"id": "coin0", "tag": "Coin", "position": [3, 0.5, 0], "components": [{"type": "RotableItem", "name": "coin"}]},
          {"id": "coin1", "tag": "Coin", "position": [5, 0.5, 0], "components": [{"type": "RotableItem", "name": "coin"}]},
          {"id": "chest0", "position": [0, 0.5, 4], "components": [{"type": "BoxCollider", "isTrigger": true},
            {"type": "ChestController", "name": "chest", "collider": "@chest0:BoxCollider"}]}]})";
        engine.LoadScene("c2");
        engine.FinishFrame();
        Frame();
        director = Find<SceneDirector>();
        return *Find<MainCanvas>();
    }
    // Null until Hud() has run.
    SceneDirector* director = nullptr;
};

TEST_F(MainCanvasTest, CountersAndBalanceFollowThePickups) {
    // Set before loading, so the balance text has to show 40 from the start and 41 after one coin.
    PlayerStats::SetCoins(40);
    MainCanvas& hud = Hud();
    EXPECT_EQ(hud.chestsText->text, "0/1");
    EXPECT_EQ(hud.coinsText->text, "0/2");
    EXPECT_EQ(hud.coinsTotalText->text, "40");
    director->PickUpItem("coin");
    EXPECT_EQ(hud.coinsText->text, "1/2");
    EXPECT_EQ(hud.coinsTotalText->text, "41");
    director->PickUpItem("chest");
    EXPECT_EQ(hud.chestsText->text, "1/1");
    // The total comes first in the call but last in the text: (3, 0) reads 0/3.
    hud.RenderChestsText(3, 0, true);
    EXPECT_EQ(hud.chestsText->text, "0/3");
    ASSERT_TRUE(hud.canvasHelper);
    EXPECT_EQ(&hud.canvasHelper->GetGameObject(), &hud.GetGameObject());
}

TEST_F(MainCanvasTest, TheChestsStillToFindAreSaidInWordsAndThenTheWayOut) {
    MainCanvas& hud = Hud();
    ASSERT_TRUE(hud.chestsLeftText) << "the HUD template places the line";
    EXPECT_EQ(hud.chestsLeftText->text, "1 chest left");
    // Total, then found. The words follow the difference: 3 - 2 = 1 takes the singular, 3 - 3 = 0
    // announces the exit, and a level with no chests at all gets an empty line instead.
    const std::tuple<int, int, const char*> cases[] = {
        {3, 0, "3 chests left"}, {3, 2, "1 chest left"}, {3, 3, "Exit open: run!"}, {0, 0, ""}};
    for (const auto& [total, current, words] : cases) {
        hud.RenderChestsText(total, current, false);
        EXPECT_EQ(hud.chestsLeftText->text, words) << current << " of " << total;
    }
    // Takes the line away as a HUD without it would; the counter beside it must still be updated.
    hud.chestsLeftText = nullptr;
    hud.RenderChestsText(2, 1, false);
    EXPECT_EQ(hud.chestsText->text, "1/2") << "the line is optional";
}

TEST_F(MainCanvasTest, TheStarsHintFadesAfterItsTimeWithoutTakingTheStick) {
    MainCanvas& hud = Hud();
    TimedHint* hint = Find<TimedHint>();
    ASSERT_NE(hint, nullptr);
    const Text* rules = nullptr;
    // Finds the text by two phrases that must stand in the same Text, so the rest of the wording
    // can change freely.
    for (Text* t : hint->GetGameObject().GetComponentsInChildren<Text>())
        if (t->text.find("no alarm") != std::string::npos && t->text.find("every coin") != std::string::npos)
            rules = t;
    ASSERT_NE(rules, nullptr) << "the hint names what earns the stars";
    // A graphic that takes raycasts would catch touches meant for the control stick beneath the
    // hint.
    for (const Graphic* g : hint->GetGameObject().GetComponentsInChildren<Graphic>())
        EXPECT_FALSE(g->raycastTarget) << g->GetGameObject().Name();
    // The template's own alpha is the reference, so the checks hold even if the text is not fully
    // opaque.
    const float alpha = rules->color.a;
    Run(hint->seconds - 0.2);
    EXPECT_TRUE(hint->GetGameObject().ActiveSelf());
    EXPECT_EQ(rules->color.a, alpha);
    // Together with the run above this lands halfway through the fade. The bound of three quarters
    // leaves room for the exact curve and for frame rounding.
    Run(0.2 + hint->fadeSeconds / 2);
    EXPECT_LT(rules->color.a, alpha * 0.75f);
    EXPECT_GT(rules->color.a, 0.0f);
    // Now one and a half fade lengths past the start of the fade, so the hint must have switched
    // itself off while the HUD stays on.
    Run(hint->fadeSeconds);
    EXPECT_FALSE(hint->GetGameObject().ActiveSelf());
    EXPECT_TRUE(hud.GetGameObject().ActiveSelf());
}

TEST_F(MainCanvasTest, ThePauseOverlayNamesWhatEarnsTheStars) {
    MainCanvas& hud = Hud();
    // Instantiated directly under the HUD, without going through the pause control, since just its
    // texts matter here.
    GameObject& pause = templates->Require("pause_overlay")->Instantiate(engine, &hud.GetTransform());
    bool named = false;
    for (Text* t : pause.GetComponentsInChildren<Text>())
        named = named || (t->text.find("no alarm") != std::string::npos &&
                          t->text.find("every coin") != std::string::npos);
    EXPECT_TRUE(named);
}

TEST_F(MainCanvasTest, TheKeyStripShowsWhichColoursAreCarried) {
    Hud();
    UiKeysController& strip = *Find<UiKeysController>();
    PlayerControls& player = *director->playerControls;
    ASSERT_EQ(strip.keys.size(), 4u);
    // One character for each slot, 1 for lit. The expectations below place yellow first, blue
    // third and green fourth.
    auto shown = [&] {
        std::string s;
        for (const auto& k : strip.keys) s += k->ActiveSelf() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "0000");
    player.PickUpItem("key_blue");
    EXPECT_EQ(shown(), "0010");
    player.PickUpItem("key_yellow");
    player.PickUpItem("key_yellow");
    // Pickups that are not keys must leave the strip alone.
    player.PickUpItem("coin");
    player.PickUpItem("chest");
    EXPECT_EQ(shown(), "1010");
    player.UseKey("key_yellow");  // one of two used: the colour shows as used up
    EXPECT_EQ(shown(), "0010");
    strip.ChangeKeyUi("key_green", true);
    // A colour without a slot is ignored: after green and purple just the green slot has changed.
    strip.ChangeKeyUi("key_purple", true);
    EXPECT_EQ(shown(), "0011");
    player.UseKey("key_silver");
    EXPECT_EQ(shown(), "0011");
}

TEST_F(MainCanvasTest, DebugReadoutsStayHiddenAndAreKeptUpToDateOnlyInDebugMode) {
    for (const bool debug : {false, true}) {
        // Set before the scene loads, so the HUD starts in the mode under test.
        Config::debugMode = debug;
        MainCanvas& hud = Hud();
        EXPECT_FALSE(hud._fpsText->GetGameObject().ActiveSelf());
        EXPECT_FALSE(hud.level_text->GetGameObject().ActiveSelf());
        const std::string before = hud._fpsText->text;
        hud.SetLevel("c2");
        // Long enough for the frame counter to refresh its text at least once in debug mode; in
        // the other mode the text must still equal the one saved before.
        Run(1.5);
        EXPECT_EQ(hud.level_text->text, debug ? "Lvl: c2" : "Lvl: ");
        EXPECT_EQ(hud._fpsText->text, debug ? "FPS: 60" : before);
    }
}

TEST_F(MainCanvasTest, ThePromptFadesOutThenHidesAndFadesBackIn) {
    MainCanvas& hud = Hud();
    GameObject& infinity = hud.infinity->GetGameObject();
    GameObject& finger = hud.finger->GetGameObject();
    hud.HidePrompt();
    // Still visible after 0.25 s and gone after 0.35 s, so the objects are switched off when the
    // fade has ended and not when it begins.
    Run(0.25);
    EXPECT_TRUE(finger.ActiveSelf());
    EXPECT_GT(hud.finger->color.a, 0.0f);
    Run(0.1);
    EXPECT_FALSE(infinity.ActiveSelf());
    EXPECT_FALSE(finger.ActiveSelf());
    EXPECT_FLOAT_EQ(hud.infinity->color.a, 0.0f);
    // The objects must be active at once, because the fade in has to be seen; alpha reaches 1
    // within the next 0.35 s.
    hud.ShowPrompt();
    EXPECT_TRUE(infinity.ActiveSelf());
    EXPECT_TRUE(finger.ActiveSelf());
    Run(0.35);
    EXPECT_FLOAT_EQ(hud.infinity->color.a, 1.0f);
    EXPECT_FLOAT_EQ(hud.finger->color.a, 1.0f);
}

}  // namespace
}  // namespace bw::test
