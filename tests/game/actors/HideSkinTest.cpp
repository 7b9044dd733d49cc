/*
 * Builds a small character by hand and checks that ChangeVisibility switches the listed parts both
 * ways and leaves everything else alone.
 */
#include "game/actors/HideSkin.hpp"

#include <gtest/gtest.h>

#include "engine/object/Engine.hpp"

namespace bw {
namespace {

TEST(HideSkinTest, SwitchesEveryListedPartAndSkipsPartsThatAreGone) {
    Engine engine;
    GameObject& character = engine.CreateGameObject("character");
    GameObject& head = engine.CreateGameObject("head", &character.GetTransform());
    GameObject& body = engine.CreateGameObject("body", &character.GetTransform());
    GameObject& gone = engine.CreateGameObject("gone", &character.GetTransform());
    GameObject& shadow = engine.CreateGameObject("shadow", &character.GetTransform());  // not listed
    auto& skin = character.AddComponent<HideSkin>();
    // The part to be destroyed sits between two live ones, so stopping at it instead of skipping
    // it would leave the body visible.
    skin.skinsToHide = {Ref<GameObject>(head), Ref<GameObject>(gone), Ref<GameObject>(body)};
    // Destroyed and ticked before the first switch, so the list still holds an entry whose object
    // is gone.
    engine.Destroy(gone);
    engine.Tick(1.0 / 60.0);

    skin.ChangeVisibility(false);
    EXPECT_FALSE(head.ActiveSelf());
    EXPECT_FALSE(body.ActiveSelf());
    EXPECT_TRUE(shadow.ActiveSelf());
    EXPECT_TRUE(character.ActiveSelf());
    skin.ChangeVisibility(true);
    EXPECT_TRUE(head.ActiveSelf());
    EXPECT_TRUE(body.ActiveSelf());

    skin.skinsToHide.clear();
    skin.ChangeVisibility(false);  // nothing listed: nothing changes
    EXPECT_TRUE(head.ActiveSelf());
}

}  // namespace
}  // namespace bw
