/*
 * The tests load a guard with three looks, each a head and a body, and check which parts are on
 * after a look is chosen. `Load` seeds the shared random generator before loading the scene, so
 * the look drawn at the level start repeats from run to run; the tests then call `SwitchSkin`
 * themselves and read the visibility back through `Shown`. The chosen look must also reach the
 * `HideSkin` on the guard, and the guard's `Animator` must lose the parameter values it had.
 */
#include "game/guards/SwitchEnemySkin.hpp"

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/EngineComponents.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "engine/util/Random.hpp"
#include "game/GameComponents.hpp"
#include "game/actors/HideSkin.hpp"

namespace bw {
namespace {

// A guard with three looks, each a head and a body; look 0 shown as placed, and look 2's head also
// switched on in the scene (so that a draw of 0 can be seen to leave it alone).
const char* const kGuardScene = R"({
  "name": "skins",
  "objects": [
    { "id": "guard", "components": [
        { "type": "Animator", "controller": "guard" },
        { "type": "HideSkin" },
        { "type": "EnemyControl" },
        { "type": "SwitchEnemySkin", "skins": [
            { "head": "@head0", "body": "@body0" },
            { "head": "@head1", "body": "@body1" },
            { "head": "@head2", "body": "@body2" } ] } ] },
    { "id": "head0", "parent": "@guard" }, { "id": "body0", "parent": "@guard" },
    { "id": "head1", "parent": "@guard", "active": false }, { "id": "body1", "parent": "@guard", "active": false },
    { "id": "head2", "parent": "@guard" }, { "id": "body2", "parent": "@guard", "active": false }
  ]
})";

class SwitchEnemySkinTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterGameComponents(ComponentRegistry::Global());
    }
    // The generator is shared by the whole process, so the seed set by `Load` would otherwise
    // carry over into later tests.
    void TearDown() override { Random::Global().Seed(Random::kDefaultSeed); }

    SwitchEnemySkin& Load(std::uint64_t seed) {
        // Has to come before the load, because the level start already draws a look from this
        // generator.
        Random::Global().Seed(seed);
        TemplateLibrary templates;
        engine.LoadScene(SceneFile::Parse(kGuardScene, "skins.json", templates));
        engine.FinishFrame();
        return *engine.FindObjectOfType<SwitchEnemySkin>();
    }
    // Writes two characters and a blank per look, in list order: H or B for a part that is on, -
    // for one that is off. The scene as placed reads "HB -- H- ".
    std::string Shown(const SwitchEnemySkin& s) const {
        std::string out;
        for (const enemySkin& skin : s.skins)
            out += std::string(skin.head->ActiveSelf() ? "H" : "-") + (skin.body->ActiveSelf() ? "B" : "-") +
                   " ";
        return out;
    }

    Engine engine;
};

TEST_F(SwitchEnemySkinTest, EachDrawShowsOneLookAndHandsItToTheModelHider) {
    struct Case {
        int skin;
        const char* shown;
    };
    // Look 0 hides nothing: look 2's head keeps the visibility it was placed with.
    const Case cases[] = {{0, "HB -- H- "}, {1, "-- HB H- "}, {2, "-- -- HB "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        SwitchEnemySkin& s = Load(1);
        // Back to the looks as placed, whatever the level start drew.
        const bool placed[3][2] = {{true, true}, {false, false}, {true, false}};
        for (std::size_t i = 0; i < 3; ++i) {
            s.skins[i].head->SetActive(placed[i][0]);
            s.skins[i].body->SetActive(placed[i][1]);
        }
        // Forgets the look drawn at the start as well. Otherwise, after a draw of 2,
        // `SwitchSkin(1)` would hide look 2's head as the former look and give "-- HB -- " where
        // the case expects "-- HB H- ".
        s.activeHead.Reset();
        s.activeBody.Reset();
        s.SwitchSkin(c.skin);
        EXPECT_EQ(Shown(s), c.shown);
        const HideSkin& hider = *s.hideSkin;
        // Stops the test before the indexing below can run out of range. The head is expected
        // first and the body second.
        ASSERT_EQ(hider.skinsToHide.size(), 2u);
        EXPECT_TRUE(hider.skinsToHide[0] == s.skins[static_cast<std::size_t>(c.skin)].head);
        EXPECT_TRUE(hider.skinsToHide[1] == s.skins[static_cast<std::size_t>(c.skin)].body);
    }
    // Looks 0 to 2 exist, so 3 is the first index past the end.
    EXPECT_THROW(engine.FindObjectOfType<SwitchEnemySkin>()->SwitchSkin(3), std::out_of_range);
}

TEST_F(SwitchEnemySkinTest, TheLevelStartDrawsALookAndTheNextSwitchHidesTheOneShown) {
    // Whatever the draw, exactly one look is fully shown and the hider holds it.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SwitchEnemySkin& s = Load(seed);
        ASSERT_TRUE(s.activeHead);
        EXPECT_TRUE(s.activeHead->ActiveSelf());
        EXPECT_TRUE(s.activeBody->ActiveSelf());
        EXPECT_TRUE(s.hideSkin->skinsToHide[0] == s.activeHead);
    }
    SwitchEnemySkin& s = Load(1);
    // Makes look 1 the remembered one whatever seed 1 drew, so the next call has a known look to
    // hide.
    s.SwitchSkin(1);
    s.SwitchSkin(2);
    EXPECT_FALSE(s.skins[1].head->ActiveSelf()) << "the look shown before is hidden";
    EXPECT_EQ(Shown(s), "-- -- HB ");
}

TEST_F(SwitchEnemySkinTest, SwitchingRebindsTheAnimator) {
    SwitchEnemySkin& s = Load(1);
    Animator& animator = *s.GetComponent<Animator>();
    animator.SetBool("run", true);
    s.SwitchSkin(0);
    EXPECT_FALSE(animator.GetBool("run")) << "a rebind puts every parameter back to its default";
}

}  // namespace
}  // namespace bw
