/*
 * Drives a bare popup through the open and close animations it inherits and checks its scale, its
 * place among its siblings, the life of its dark overlay and how often its hooks run. Popup()
 * loads a level, hangs the probe under the main canvas and gives it the overlay template before a
 * test opens it. The tests then advance game time and compare the state just before and just after
 * each expected moment.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.hpp"
#include "game/level/LevelFixture.hpp"
#include "game/level/MainCanvas.hpp"
#include "game/level/PopUpClass.hpp"

namespace bw::test {
namespace {

// A popup that records its hooks.
class ProbePopup final : public PopUpClass {
public:
    int opened = 0;
    int closed = 0;
    bool buttonsWhenOpened = false;

protected:
    void OnOpenAnimationComplete() override {
        ++opened;
        // Sampled inside the hook, which shows that the buttons are already active when it runs,
        // not merely some time later.
        buttonsWhenOpened = ButtonsActive();
    }
    void OnCloseAnimationComplete() override { ++closed; }
};

class PopUpClassTest : public LevelFixture {
protected:
    ProbePopup& Popup() {
        SceneDirector& d = Load();
        hud = &d.mainCanvas->GetTransform();
        GameObject& o = engine.CreateGameObject("Probe", hud);
        ProbePopup& p = o.AddComponent<ProbePopup>();
        p.blackPrefab = templates->Require("black_overlay");
        return p;
    }
    Transform* hud = nullptr;
};

TEST_F(PopUpClassTest, OpeningPopsInOnTopOfANewOverlayAndRunsTheHookOnce) {
    ProbePopup& p = Popup();
    p.OpenAnimated(true);
    ASSERT_TRUE(p.blackBgObject);
    EXPECT_EQ(p.blackBgObject->GetTransform().Parent(), hud);
    EXPECT_EQ(p.GetTransform().SiblingIndex(), hud->ChildCount() - 1);
    EXPECT_FLOAT_EQ(p.GetTransform().LocalScale().x, 0.01f);
    // The growth peaks at 1.1 after 0.3 s and settles back to 1 in another 0.15 s, so the hook is
    // due at 0.45 s.
    Run(0.3);
    EXPECT_NEAR(p.GetTransform().LocalScale().y, 1.1f, 1e-4);
    EXPECT_EQ(p.opened, 0);
    Run(0.15);
    EXPECT_EQ(p.opened, 1);
    EXPECT_TRUE(p.buttonsWhenOpened);
    Run(1);
    EXPECT_EQ(p.opened, 1);
    EXPECT_FLOAT_EQ(p.GetTransform().LocalScale().z, 1.0f);
}

TEST_F(PopUpClassTest, OpeningWithoutOverlayKeepsThePopupsPlace) {
    ProbePopup& p = Popup();
    p.GetTransform().SetSiblingIndex(0);
    p.OpenAnimated(false);
    EXPECT_FALSE(p.blackBgObject);
    EXPECT_EQ(p.GetTransform().SiblingIndex(), 0u);
}

TEST_F(PopUpClassTest, ClosingShrinksThenDestroysThePopupAndItsOverlayIfStillThere) {
    struct Case {
        bool destroyBlack;
        bool overlayGoneBefore;
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
        ProbePopup& p = Popup();
        // The popup is destroyed below, so its end is read through this Ref; p must not be touched
        // after that.
        Ref<ProbePopup> ref = &p;
        p.OpenAnimated(true);
        Run(0.5);
        Ref<GameObject> black = p.blackBgObject;
        if (c.overlayGoneBefore) engine.Destroy(*black);
        p.CloseAnimated(c.destroyBlack);
        EXPECT_FALSE(p.ButtonsActive());
        // The shrink takes 0.3 s: at 0.28 s the popup still exists, at 0.32 s it is gone.
        Run(0.28);
        EXPECT_TRUE(ref);
        EXPECT_EQ(p.closed, 0);
        Run(0.04);
        EXPECT_FALSE(ref);
        // The overlay survives only in the third case, where nobody destroyed it: !false &&
        // !false.
        EXPECT_EQ(static_cast<bool>(black), !c.destroyBlack && !c.overlayGoneBefore);
    }
}

TEST_F(PopUpClassTest, CloseAtOnceLeavesTheOverlayUnlessAsked) {
    for (const bool destroyBlack : {false, true}) {
        ProbePopup& p = Popup();
        Ref<ProbePopup> ref = &p;
        p.OpenAnimated(true);
        Ref<GameObject> black = p.blackBgObject;
        p.Close(destroyBlack);
        Frame();
        EXPECT_FALSE(ref);
        EXPECT_EQ(static_cast<bool>(black), !destroyBlack);
    }
}

}  // namespace
}  // namespace bw::test
