#include "engine/ui/UiNavigation.hpp"

#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/UiFixture.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;

// A popup over a screen: the screen's own button under a dark overlay (and one beside the screen,
// on a page slid aside), then a panel with three buttons in a column and a decline button at the
// bottom. Clicks are journalled by name.
class UiNavigationTest : public UiFixture {
protected:
    void SetUp() override {
        canvas = &MakeCanvas();
        AddButton("Aside", *canvas, {1500, 0});
        behind = &AddButton("Behind", *canvas, {0, 0});
        overlay = &MakeBox("Overlay", *canvas, {0, 0}, {1080, 1920});
        panel = &MakeBox("Panel", *canvas, {0, 0}, {900, 1200});
        auto& panelRect = *panel->GetComponent<RectTransform>();
        yes = &AddButton("Yes", panelRect, {0, 300});
        maybe = &AddButton("Maybe", panelRect, {0, 100});
        later = &AddButton("Later", panelRect, {0, -100});
        no = &AddButton("No", panelRect, {0, -400});
        no->GetComponent<Button>()->cancel = true;
        nav = &UiNavigation::Of(engine);
        Frame();
    }

    GameObject& AddButton(const std::string& name, Component& parent, glm::vec2 at) {
        GameObject& o = MakeBox(name, parent, at, {500, 140});
        auto& b = o.AddComponent<Button>();
        b.onClick.Add([this, name] { clicks.push_back(name); });
        return o;
    }
    void Key(const char* key) {
        input.SetKey(key, true);
        Frame();
        input.SetKey(key, false);
        Frame();
    }
    std::string FocusedName() const {
        const GameObject* f = nav->Focused();
        return f != nullptr ? f->Name() : "none";
    }

    Canvas* canvas = nullptr;
    GameObject *behind = nullptr, *overlay = nullptr, *panel = nullptr;
    GameObject *yes = nullptr, *maybe = nullptr, *later = nullptr, *no = nullptr;
    UiNavigation* nav = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UiNavigationTest, OnlyThePopupsControlsAreReachableAndTheFirstHasTheFocus) {
    std::vector<std::string> reachable;
    for (const auto& r : nav->Reachable()) reachable.push_back(r->Name());
    EXPECT_THAT(reachable, ElementsAre("Yes", "Maybe", "Later", "No"))
        << "Behind is under the overlay, Aside off the screen";
    EXPECT_EQ(FocusedName(), "Yes");

    // The popup goes: the screen's button is uncovered and takes the focus.
    engine.Destroy(*panel);
    engine.Destroy(*overlay);
    Frame();
    Frame();
    EXPECT_EQ(FocusedName(), "Behind");
}

TEST_F(UiNavigationTest, ArrowsMoveAlongTheColumnAndEnterSpaceOrTheMousePress) {
    std::vector<std::string> path{FocusedName()};
    for (const char* key : {"down", "down", "down", "down", "up"}) {
        Key(key);
        path.push_back(FocusedName());
    }
    EXPECT_THAT(path, ElementsAre("Yes", "Maybe", "Later", "No", "No", "Later")) << "no wrap at the ends";

    Key("return");
    Key("space");
    Key("tab");
    EXPECT_EQ(FocusedName(), "No");
    Key("enter");
    // The mouse works next to the keys, on any control.
    Tap(yes->GetComponent<RectTransform>()->ScreenRect().Center());
    EXPECT_THAT(clicks, ElementsAre("Later", "Later", "No", "Yes"));
}

TEST_F(UiNavigationTest, AHeldArrowRepeatsOnUnscaledTimeAlsoWhilePaused) {
    engine.GetClock().SetTimeScale(0);
    input.SetKey("down", true);
    std::vector<std::string> seen;
    // 1/60 s frames: a move at once, the next after 0.4 s, then every 0.12 s.
    for (int frame = 1; frame <= 40; ++frame) {
        Frame();
        if (seen.empty() || seen.back() != FocusedName()) seen.push_back(FocusedName());
        if (frame == 23) {
            EXPECT_EQ(FocusedName(), "Maybe") << "still before the repeat delay";
        }
    }
    EXPECT_THAT(seen, ElementsAre("Maybe", "Later", "No"));
}

TEST_F(UiNavigationTest, TheGamepadStickMovesLikeTheArrows) {
    input.SetGamepadStick({0.0f, -0.9f});
    Frame();
    input.SetGamepadStick({0.0f, -0.2f});  // let go (below the release level)
    Frame();
    input.SetGamepadStick({0.0f, -0.9f});
    Frame();
    input.SetGamepadStick({0.0f, 0.0f});
    Frame();
    EXPECT_EQ(FocusedName(), "Later");
}

TEST_F(UiNavigationTest, BackPressesTheDeclineControlOrElseTellsTheGame) {
    int unhandled = 0;
    nav->BackPressed.Add([&] { ++unhandled; });
    Key("escape");
    EXPECT_THAT(clicks, ElementsAre("No"));
    EXPECT_EQ(unhandled, 0);

    no->GetComponent<Button>()->cancel = false;
    input.SetKey("escape", true);
    Frame();
    EXPECT_TRUE(nav->BackUnhandledThisFrame());
    input.SetKey("escape", false);
    Frame();
    EXPECT_FALSE(nav->BackUnhandledThisFrame());
    EXPECT_EQ(unhandled, 1);
    EXPECT_THAT(clicks, ElementsAre("No"));
}

TEST_F(UiNavigationTest, ControlsOutsideTheScreenAreNotReachable) {
    engine.Destroy(*panel);
    engine.Destroy(*overlay);
    // Pages of a strip beside the one shown (as in the menu), and a control that sticks out of the
    // screen's edge but has its centre on it.
    for (const auto& [name, at] : {std::pair<const char*, glm::vec2>{"LeftPage", {-1080, 0}},
                                   {"RightPage", {1080, 0}},
                                   {"Below", {0, -1920}},
                                   {"Above", {0, 1920}}})
        AddButton(name, *canvas, at);
    GameObject& edge = AddButton("AtTheEdge", *canvas, {440, 0});
    Frame();
    std::vector<std::string> reachable;
    for (const auto& r : nav->Reachable()) reachable.push_back(r->Name());
    EXPECT_THAT(reachable, ElementsAre("Behind", "AtTheEdge"));
    Key("right");
    Key("right");
    EXPECT_EQ(FocusedName(), "AtTheEdge");
    Key("left");
    Key("left");
    EXPECT_EQ(FocusedName(), "Behind");

    // With nothing on screen to press, a key presses nothing that cannot be seen.
    engine.Destroy(*behind);
    engine.Destroy(edge);
    Frame();
    Key("right");
    EXPECT_EQ(FocusedName(), "none");
    Key("return");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiNavigationTest, ControlsThatAreNotNavigableOrNotInteractableAreSkipped) {
    maybe->GetComponent<Button>()->navigable = false;
    later->GetComponent<Button>()->interactable = false;
    Frame();
    Key("down");
    EXPECT_EQ(FocusedName(), "No");
    // A control shrunk to nothing (a popup closing) is not reachable either.
    panel->GetTransform().SetLocalScale(glm::vec3(0.0f));
    Frame();
    EXPECT_EQ(FocusedName(), "none");
    Key("return");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiNavigationTest, LeftAndRightStepAFocusedSliderAndUpDownLeaveIt) {
    GameObject& track = MakeBox("Volume", *panel->GetComponent<RectTransform>(), {0, 500}, {600, 60});
    auto& slider = track.AddComponent<Slider>();
    slider.SetValue(0.5f);
    Frame();
    ASSERT_EQ(FocusedName(), "Yes");
    Key("up");
    ASSERT_EQ(FocusedName(), "Volume");
    Key("right");
    Key("right");
    EXPECT_FLOAT_EQ(slider.Value(), 0.7f);
    Key("left");
    EXPECT_FLOAT_EQ(slider.Value(), 0.6f);
    for (int i = 0; i < 12; ++i) Key("right");
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f) << "clamped";
    Key("down");
    EXPECT_EQ(FocusedName(), "Yes");
}

}  // namespace
}  // namespace bw::test
