/*
 * Checks pausing from the back key, the on-screen button and the loss of the window's focus, and
 * how the overlay gets on with popups, settings and advertisements. LoadWithPause adds a pause
 * control to the fixture's HUD; Key, Caught and Focused then play the user's side. The overlay
 * works by setting the clock's time scale to 0, so Frame still handles input while game time
 * stands still. Most checks read that scale, the focused control and which overlays exist.
 */
#include "game/level/Pause.hpp"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiNavigation.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/level/LevelFixture.hpp"
#include "game/level/MainCanvas.hpp"
#include "game/level/PopUpGameResults.hpp"
#include "game/level/PopupYouDied.hpp"
#include "game/ui/PauseOverlay.hpp"
#include "game/ui/SettingsScreen.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;

// The level of the fixture with the HUD's pause control; the HUD fills the screen as the real one
// does, so that a popup's overlay covers what is below it.
class PauseTest : public LevelFixture {
protected:
    SceneDirector& LoadWithPause() {
        SceneDirector& d = Load();
        GameObject& hud = d.mainCanvas->GetGameObject();
        auto* rect = hud.GetComponent<RectTransform>();
        // Anchors at opposite corners with no extra size make the HUD as large as its parent.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        // The control is put together between the two construction calls, so its overlay template
        // is assigned before construction ends and the next frame runs.
        engine.BeginConstruction();
        GameObject& control = engine.CreateGameObject("PauseButton", &hud.GetTransform());
        control.AddComponent<RectTransform>();
        control.AddComponent<Pause>().pauseOverlay = templates->Require("pause_overlay");
        engine.EndConstruction();
        Frame();
        return d;
    }
    // Press and release get a frame apiece, so two calls with the same key count as two separate
    // presses.
    void Key(const char* key) {
        Input::Of(engine).SetKey(key, true);
        Frame();
        Input::Of(engine).SetKey(key, false);
        Frame();
    }
    // Starts a fight the player loses and waits until the revive offer is open and has the focus.
    PopupYouDied& Caught(SceneDirector& d) {
        d.StartFight({0, 0, 0}, *d.playerControls, nullptr);
        Run(1.5 + 0.5);  // the offer comes and pops in
        PopupYouDied* popup = Find<PopupYouDied>();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    std::string Focused() const {
        // UiNavigation::Of wants a mutable engine; the cast lets this const helper ask for the
        // focus without changing anything.
        const GameObject* f = UiNavigation::Of(const_cast<Engine&>(engine)).Focused();
        return f != nullptr ? f->Name() : "none";
    }
    // Keeps the order in which navigation lists the controls, which the tests compare as well.
    std::vector<std::string> Reachable() {
        std::vector<std::string> out;
        for (const auto& r : UiNavigation::Of(engine).Reachable()) out.push_back(r->Name());
        return out;
    }
    double TimeScale() const { return engine.GetClock().TimeScale(); }
};

TEST_F(PauseTest, BackPausesThePlayAndResumesItAndTheFocusStartsOnResume) {
    LoadWithPause();
    Key("escape");
    ASSERT_NE(Find<PauseOverlay>(), nullptr);
    EXPECT_EQ(TimeScale(), 0.0);
    const double frozen = engine.GetClock().GameTime();
    // Frames go on while paused, yet game time must not move at all, hence the exact comparison.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(engine.GetClock().GameTime(), frozen);
    EXPECT_EQ(Focused(), "resume");
    EXPECT_THAT(Reachable(), ElementsAre("resume", "restart", "settings", "leave"));

    Key("escape");  // back is the overlay's resume
    EXPECT_EQ(Find<PauseOverlay>(), nullptr);
    EXPECT_EQ(TimeScale(), 1.0);
    EXPECT_THAT(traced, ::testing::Contains("pause"));
}

TEST_F(PauseTest, BackOnTheReviveOfferDeclinesItInsteadOfPausing) {
    SceneDirector& d = LoadWithPause();
    PopupYouDied& popup = Caught(d);
    EXPECT_EQ(Focused(), "yes") << "Revive, the offer's main button";
    Key("down");
    EXPECT_EQ(Focused(), "no");
    // Back to the Revive button, so that the escape below shows a decline even while Revive has
    // the focus.
    Key("up");
    Key("escape");
    EXPECT_TRUE(popup.timerIsSkipped);
    EXPECT_EQ(Find<PauseOverlay>(), nullptr);
    // The results come a moment after the decline, so some game time has to pass.
    Run(0.4);
    EXPECT_NE(Find<PopUpGameResults>(), nullptr) << "the results of a loss follow the decline";
    Key("escape");  // back on the results: their decline, never the pause
    EXPECT_EQ(Find<PauseOverlay>(), nullptr);
}

TEST_F(PauseTest, LosingTheFocusPausesOverTheReviveOfferAndHoldsItsCountdown) {
    SceneDirector& d = LoadWithPause();
    PopupYouDied& popup = Caught(d);
    Run(2);
    // The ring must have visibly started; otherwise a held countdown could not be told from one
    // that had not begun.
    const float before = popup.imageToFill->FillAmount();
    ASSERT_GT(before, 0.0f);

    Input::Of(engine).SetAppFocus(false);
    // Two frames: one notices the lost focus, the next has the overlay in place.
    Frame();
    Frame();
    ASSERT_NE(Find<PauseOverlay>(), nullptr);
    // The frame that saw the loss had begun: at most its 1/60 s of the 10 s ring went by.
    const float fill = popup.imageToFill->FillAmount();
    // One frame of 1/60 s on a ring of 10 s fills 1/600 of it; the small extra term allows for
    // float rounding.
    EXPECT_LE(fill - before, 1.0f / 600 + 1e-6f);
    const std::string seconds = popup.secondsToEndText->text;
    EXPECT_THAT(Reachable(), ElementsAre("resume", "restart", "settings", "leave")) << "the offer is covered";
    Input::Of(engine).SetAppFocus(true);  // coming back shows the pause, the countdown held
    // 1200 frames are 20 s at 60 frames a second, twice the length of the countdown, so an offer
    // that was not held would have run out.
    for (int i = 0; i < 60 * 20; ++i) Frame();
    EXPECT_EQ(popup.imageToFill->FillAmount(), fill);
    EXPECT_EQ(popup.secondsToEndText->text, seconds);
    EXPECT_FALSE(popup.timerIsSkipped);
    EXPECT_EQ(Find<PopUpGameResults>(), nullptr);

    Key("return");  // Resume has the focus
    EXPECT_EQ(Find<PauseOverlay>(), nullptr);
    Run(1);
    EXPECT_GT(popup.imageToFill->FillAmount(), fill) << "the countdown goes on";
    // With the overlay gone the offer is reachable again and its main button gets the focus back.
    EXPECT_EQ(Focused(), "yes");
}

TEST_F(PauseTest, RestartAndLeaveGoThroughTheDirector) {
    struct Case {
        std::vector<const char*> keys;
        std::string scene;
        std::string event;
    } cases[] = {
        {{"r"}, "c2", "level_restart level_id=2"},
        {{"down", "return"}, "c2", "level_restart level_id=2"},
        {{"down", "down", "down", "return"}, "MainMenu", "level_end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        LoadWithPause();
        // Used up on purpose, so that the check below can see the revives being given back.
        SceneDirector::livesLeft = 0;
        // Events already recorded are left out, so an earlier case's restart cannot satisfy this
        // one.
        const std::size_t from = AnalyticsController::Service().Recorded().size();
        Key("escape");
        ASSERT_NE(Find<PauseOverlay>(), nullptr);
        for (const char* k : c.keys) Key(k);
        EXPECT_EQ(engine.ActiveScene().Name(), c.scene);
        EXPECT_EQ(TimeScale(), 1.0);
        EXPECT_EQ(SceneDirector::livesLeft, Config::CampaignLivesToResurrect()) << "the revives are back";
        if (c.scene == "c2") {
            EXPECT_THAT(AnalyticsSince(from), ::testing::Contains(c.event));
        } else {
            EXPECT_THAT(traced, ::testing::Contains("back_to_menu"));
        }
    }
}

TEST_F(PauseTest, TheSettingsOpenOverThePauseAndBackClosesThemFirst) {
    LoadWithPause();
    Key("escape");
    // Two steps down from resume: past restart to settings.
    Key("down");
    Key("down");
    Key("return");
    ASSERT_NE(Find<SettingsScreen>(), nullptr);
    EXPECT_EQ(Focused(), "music") << "the first control of the settings";
    Key("r");  // no quick restart under the settings
    EXPECT_EQ(engine.ActiveScene().Name(), "c2");
    // A restart would load c2 again and the scene name would not tell; the overlay still being
    // there shows that none took place.
    ASSERT_NE(Find<PauseOverlay>(), nullptr);
    Key("escape");
    EXPECT_EQ(Find<SettingsScreen>(), nullptr);
    EXPECT_NE(Find<PauseOverlay>(), nullptr);
    // Closing the settings puts the focus on the overlay's first control, not on the button that
    // opened them.
    EXPECT_EQ(Focused(), "resume");
}

TEST_F(PauseTest, ThePauseButtonOpensTheOverlayButKeysDoNotReachIt) {
    LoadWithPause();
    // The on-screen button is for touch and pointer: if keys could focus it, return would pause in
    // the middle of play.
    EXPECT_TRUE(Reachable().empty()) << "nothing to focus while the thief is in play";
    Find<Pause>()->PauseGame();
    Frame();
    EXPECT_NE(Find<PauseOverlay>(), nullptr);
    // A second request while the overlay is open must not stack another one on top.
    Find<Pause>()->PauseGame();
    Frame();
    EXPECT_EQ(Count<PauseOverlay>(), 1);
}

TEST_F(PauseTest, AnAdvertisementEndingUnderThePauseDoesNotStartTheGame) {
    LoadWithPause();
    // The pause therefore opens on a clock that is already stopped, and the scale it finds is 0.
    engine.GetClock().SetTimeScale(0);  // an ad shows, the player switches windows
    Input::Of(engine).SetAppFocus(false);
    Frame();
    Frame();
    ASSERT_NE(Find<PauseOverlay>(), nullptr);
    // This write reaches the clock while the overlay is open. The pause has to hold the scale at 0
    // and remember the 1 for later; going back to the 0 it found on opening would leave the game
    // frozen after the resume.
    engine.GetClock().SetTimeScale(1);  // the ad ends and gives back what it found
    Frame();
    EXPECT_EQ(TimeScale(), 0.0) << "still paused";
    Key("escape");
    EXPECT_EQ(TimeScale(), 1.0) << "resumed at the scale the ad gave back";
}

}  // namespace
}  // namespace bw::test
