/*
 * Drives the menu's sliding page strip with button taps, swipes and drags, and checks where the
 * strip settles, which page it reports, which bottom button is lit and which pages stay active.
 * Each strip test starts from a freshly loaded menu resting on page 2. Most steps are followed by
 * enough game time for the slide to end, because an earlier check would see the strip in motion. A
 * plain test at the end pins the easing curve that the hero selection check computes with.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PointerEvent.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/BottomMenu.hpp"
#include "game/menu/MainMenuBotButton.hpp"
#include "game/menu/MenuFixture.hpp"
#include "game/menu/PanelHolder.hpp"
#include "game/menu/PanelLR.hpp"
#include "game/menu/SmoothMove.hpp"

namespace bw::test {
namespace {

// The scene's strip: shop (1), battle (2, shown at start), heroes (3) on a 540 × 960 screen.
class PanelHolderTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        LoadMenu();
        Run(0.5);
        holder = Find<PanelHolder>();
    }
    float X() const { return holder->Position().x; }
    // Which bottom-bar buttons show their label (the active state), after their animations.
    std::vector<int> Lit() {
        // This moves the game on by 0.4 s, so a slide in progress can end inside the call. Check
        // any mid-slide state before calling Lit.
        Run(0.4);
        std::vector<int> out;
        // Pages count from 1 and the button array from 0, so the battle button at index 1 is
        // reported as 2.
        for (std::size_t i = 0; i < holder->bottomButtons.size(); ++i)
            if (holder->bottomButtons[i]->text->GetGameObject().ActiveSelf())
                out.push_back(static_cast<int>(i) + 1);
        return out;
    }
    PointerEvent Swipe(float fromX, float toX) const {
        PointerEvent e;
        e.pressPosition = {fromX, 400};
        e.position = {toX, 400};
        return e;
    }
    // A finger dragging the strip itself from (x0, y) to (x1, y) in a few frames.
    void Drag(float x0, float x1, float y = 250) {
        Input& input = Input::Of(engine);
        input.SetPointer({x0, y}, true);
        Frame();
        // Press, moves and release each get a frame, so the tick sees every position in turn: from
        // 500 to 392 the finger stands at 473, 446, 419 and 392.
        for (int i = 1; i <= 4; ++i) {
            input.SetPointer({x0 + (x1 - x0) * i / 4.0f, y}, true);
            Frame();
        }
        input.SetPointer({x1, y}, false);
        Frame();
    }
    PanelHolder* holder = nullptr;
};

TEST_F(PanelHolderTest, TheStripStartsOnTheBattlePageWithItsButtonLit) {
    EXPECT_EQ(holder->GetCurrentPage(), 2);
    EXPECT_EQ(Lit(), std::vector<int>{2});
    EXPECT_NEAR(X(), holder->PageLocation(2).x, 1e-3);
    // The strip itself moves 540 px to the right to bring the page on its left into view, so a
    // lower page has the larger x.
    EXPECT_NEAR(holder->PageLocation(1).x - holder->PageLocation(2).x, 540.0f, 1e-3);
    // The battle page fills the screen.
    const UiRect battle = Named("BattlePage")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(battle.min.x, 0.0f, 0.5f);
    EXPECT_NEAR(battle.max.x, 540.0f, 0.5f);
}

// Requests made during a slide are dropped, not queued: 0.4 s after the first tap the strip rests
// on page 1, although a tap and a swipe asked for other pages at 0.1 s.
TEST_F(PanelHolderTest, AButtonSlidesToItsPageAndIgnoresTapsWhileTheStripMoves) {
    Tap("ButtonShop");
    EXPECT_TRUE(holder->IsPageCahngingNow());
    Run(0.1);
    Tap("ButtonHeroes");      // ignored
    holder->TrySwipe(false);  // ignored as well
    Run(0.3);
    EXPECT_FALSE(holder->IsPageCahngingNow());
    EXPECT_EQ(holder->GetCurrentPage(), 1);
    EXPECT_NEAR(X(), holder->PageLocation(1).x, 1e-3);
    EXPECT_EQ(Lit(), std::vector<int>{1});
    EXPECT_FALSE(Named("BattlePage")->ActiveSelf());  // the page left goes once the move is over
    EXPECT_TRUE(Named("ShopPage")->ActiveSelf());
}

TEST_F(PanelHolderTest, SwipesStopAtTheEnds) {
    struct Step {
        bool left;
        int page;
    };
    // Left from 2 to 1, left again stays; right to 2, 3, right again stays.
    for (const Step s : {Step{true, 1}, Step{true, 1}, Step{false, 2}, Step{false, 3}, Step{false, 3}}) {
        holder->TrySwipe(s.left);
        Run(0.4);
        EXPECT_EQ(holder->GetCurrentPage(), s.page);
        EXPECT_NEAR(X(), holder->PageLocation(s.page).x, 1e-3);
        EXPECT_EQ(Lit(), std::vector<int>{s.page});
    }
}

// The cases share one strip and depend on their order, since each starts on the page where the
// last one ended. A move of exactly 20 % already counts as a swipe.
TEST_F(PanelHolderTest, ASwipeOnPageContentNeedsAFifthOfTheScreen) {
    PanelLR& content = *Named("Chapter")->GetComponent<PanelLR>();
    struct Case {
        float fromX, toX;
        int page;
    };
    // 540 px wide: 102.6 px is 19 %, 108 px is 20 %. A finger moved left goes to the next page.
    for (const Case c : {Case{400, 297.4f, 2}, Case{400, 292, 3}, Case{100, 202.6f, 3}, Case{100, 208, 2}}) {
        content.OnEndDrag(Swipe(c.fromX, c.toX));
        Run(0.4);
        EXPECT_EQ(holder->GetCurrentPage(), c.page) << c.fromX << " -> " << c.toX;
    }
    // This 300 px swipe is 56 % of the width and would turn the page if disableDrag did not hold
    // it back.
    content.disableDrag = true;
    content.OnEndDrag(Swipe(400, 100));
    Run(0.4);
    EXPECT_EQ(holder->GetCurrentPage(), 2);
}

TEST_F(PanelHolderTest, DraggingTheStripFollowsTheFingerAndSettlesOnAPage) {
    const float rest = X();
    Input& input = Input::Of(engine);
    // The pointer is fed by hand here because Drag runs on to the release, and the strip's place
    // under a held finger could not be checked.
    input.SetPointer({500, 250}, true);
    Frame();
    input.SetPointer({440, 250}, true);
    Frame();
    EXPECT_NEAR(X(), rest - 60, 1e-3);  // with the finger
    input.SetPointer({440, 250}, false);
    Frame();
    Run(0.6);
    EXPECT_NEAR(X(), rest, 1e-3);  // 11 %: back where it was
    EXPECT_EQ(holder->GetCurrentPage(), 2);

    Drag(500, 397.4f);  // 19 %
    Run(0.6);
    EXPECT_EQ(holder->GetCurrentPage(), 2);
    Drag(500, 392);  // 20 %
    Run(0.6);
    EXPECT_EQ(holder->GetCurrentPage(), 3);
    EXPECT_NEAR(X(), holder->PageLocation(3).x, 1e-3);
    EXPECT_TRUE(Named("HeroesPage")->ActiveSelf());
    EXPECT_EQ(Lit(), std::vector<int>{3});
    Drag(100, 500);  // past the last page to the right: one page back only
    Run(0.6);
    EXPECT_EQ(holder->GetCurrentPage(), 2);
}

// No slide starts, yet the colour sequences of both buttons run again. They are checked before
// Lit, whose 0.4 s let the colours reach their end values.
TEST_F(PanelHolderTest, TappingTheShownPagesButtonOnlyReplaysTheStates) {
    MainMenuBotButton& battle = *Named("ButtonBattle")->GetComponent<MainMenuBotButton>();
    MainMenuBotButton& shop = *Named("ButtonShop")->GetComponent<MainMenuBotButton>();
    Tap("ButtonBattle");
    EXPECT_FALSE(holder->IsPageCahngingNow());
    EXPECT_TRUE(battle.seqColor.IsActive());
    EXPECT_TRUE(shop.seqColor.IsActive());
    EXPECT_EQ(Lit(), std::vector<int>{2});
    EXPECT_EQ(battle.bgImage->color, battle.selectedColor.ToColor());
    EXPECT_EQ(shop.bgImage->color, shop.startColor.ToColor());
    EXPECT_NEAR(battle.img->GetGameObject().GetComponent<RectTransform>()->anchoredPosition.y, 50.0f, 1e-3);
}

TEST_F(PanelHolderTest, LeavingTheHeroesPageHidesThePreviewOnlyWhenTheMoveIsOver) {
    engine.BeginConstruction();
    GameObject& camera = engine.CreateGameObject("PreviewCamera");
    GameObject& model = engine.CreateGameObject("PreviewModel");
    engine.EndConstruction();
    camera.SetActive(false);
    model.SetActive(false);
    // Plain objects stand in for the preview's camera and model. Both are switched off first, so
    // finding them on right after GoToPage(3) shows that the call itself did it, with no frame in
    // between.
    holder->switchCharCamera = &camera;
    holder->switchCharModel = &model;
    holder->GoToPage(3);
    EXPECT_TRUE(camera.ActiveSelf());
    EXPECT_TRUE(model.ActiveSelf());
    Run(0.4);
    holder->GoToPage(2);
    Run(0.3);
    EXPECT_TRUE(camera.ActiveSelf());
    // The two checks bracket the end of the slide: the camera is still on after 0.3 s and off by
    // 0.36 s.
    Run(0.06);
    EXPECT_FALSE(camera.ActiveSelf());
    EXPECT_FALSE(model.ActiveSelf());
}

TEST_F(PanelHolderTest, TheHeroSelectionComesDownAndTheBarSlidesOut) {
    BottomMenu& bar = *Find<BottomMenu>();
    const glm::vec2 barRest = bar.startedAncoredPos;
    const glm::vec3 base = holder->basePanelLocation;
    Tap("ChangeHero");
    // The selection lies one screen height away rather than beside the pages, and this vertical
    // move does not count as a page change in progress.
    EXPECT_EQ(holder->GetCurrentPage(), PanelHolder::kHeroSelectionPage);
    EXPECT_FALSE(holder->IsPageCahngingNow());
    // Ease(16/30) is about 0.55, so the strip should stand about 528 px below base.y at this
    // moment.
    Run(0.25);
    // The first step is made in the tap's own frame: 16 of the 30 steps are done.
    EXPECT_NEAR(holder->Position().y, base.y - 960.0f * SmoothMove::Ease(16.0 / 30), 0.5f);
    Run(0.3);
    EXPECT_NEAR(holder->Position().y, base.y - 960.0f, 1e-3);
    EXPECT_NEAR(bar.rt->anchoredPosition.y, 0.0f, 1e-3);
    const UiRect shown = Named("HeroSelection")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(shown.min.y, 0.0f, 0.5f);
    EXPECT_NEAR(shown.min.x, 0.0f, 0.5f);

    Tap("hero-select-back");
    Run(0.6);
    EXPECT_EQ(holder->GetCurrentPage(), 2);
    EXPECT_NEAR(holder->Position().y, base.y, 1e-3);
    EXPECT_NEAR(holder->Position().x, base.x, 1e-3);
    EXPECT_EQ(bar.rt->anchoredPosition, barRest);
}

// The values fit 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625. An input of 1.7 gives 1,
// so a last step that overshoots still lands on the target.
TEST(SmoothMoveTest, EasesInAndOutAndEndsExactly) {
    EXPECT_FLOAT_EQ(SmoothMove::Ease(0), 0.0f);
    EXPECT_FLOAT_EQ(SmoothMove::Ease(0.5), 0.5f);
    EXPECT_FLOAT_EQ(SmoothMove::Ease(0.25), 0.15625f);
    EXPECT_FLOAT_EQ(SmoothMove::Ease(1.7), 1.0f);
}

}  // namespace
}  // namespace bw::test
