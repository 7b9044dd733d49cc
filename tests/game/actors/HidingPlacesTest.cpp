/*
 * Checks who may take a hiding box, when the thief is refused, and how the box is given back.
 * Walking into the zone makes it either hand the thief to the box or refuse him, depending on
 * whether a guard is chasing; the outcome is read from the box's canEnter, the zone's
 * disallowedEnter and the thief's status. SetUp loads one scene for every test and links the
 * disabled director to the guard and the thief before the first frame.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/actors/HideBox.hpp"
#include "game/actors/HideBoxZone.hpp"
#include "game/actors/HideSkin.hpp"
#include "game/actors/ObjectsFixture.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/guards/EnemyControl.hpp"
#include "game/guards/SmileController.hpp"
#include "game/level/SceneDirector.hpp"

namespace bw {
namespace {

// A hiding box at z = 6 with its zone at z = 4, a guard and a pushable box waiting away, and the
// thief with an emote bubble. The director stays disabled: the test hands it the guard and the
// thief that its level start would find.
class HidingPlacesTest : public test::ObjectsFixture {
protected:
    // The zone's trigger covers z from 3.5 to 4.5, so a body placed at z = 4 stands in it and the
    // starting places are well outside. The alarm picture starts inactive, hidden until the bubble
    // shows it.
    void SetUp() override {
        ObjectsFixture::SetUp();
        Load(
            R"({ "id": "director", "components": [ { "type": "SceneDirector", "enabled": false } ] },)" +
            Body(
                "thief", "Player", {0, 0, -5},
                R"(, { "type": "HideSkin" }, { "type": "PlayerControls", "smileController": "@bubble:SmileController" })") +
            "," + Body("guard", "Enemy", {10, 0, 0}, R"(, { "type": "EnemyControl" })") + "," +
            Body("crate", "MovingBox", {-10, 0, 0}) + R"(,
            { "id": "bubble", "parent": "@thief", "position": [0, 2.5, 0], "components": [
                { "type": "SmileController", "pictures": [ { "name": "alarm", "image": "@alarm" } ] } ] },
            { "id": "alarm", "parent": "@bubble", "active": false },
            { "id": "box", "position": [0, 0, 6], "components": [
                { "type": "HideBox", "hideBoxZone": "@zone:HideBoxZone", "enterParticle": "@marker:ParticleEffect" } ] },
            { "id": "marker", "parent": "@box", "components": [ { "type": "ParticleEffect", "loop": true, "playOnAwake": true } ] },
            { "id": "zone", "position": [0, 0, 4], "components": [
                { "type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1], "center": [0, 1, 0] },
                { "type": "HideBoxZone", "hideBox": "@box:HideBox" } ] })");
        thief = Get<PlayerControls>("thief");
        box = Get<HideBox>("box");
        zone = Get<HideBoxZone>("zone");
        director = Get<SceneDirector>("director");
        // The guard has to be in this list for his "follow" status to count as an alarm when the
        // thief enters the zone.
        director->allEnemies = {Get<EnemyControl>("guard")};
        director->playerControls = thief;
        Tick();
    }

    Ref<PlayerControls> thief;
    Ref<HideBox> box;
    Ref<HideBoxZone> zone;
    Ref<SceneDirector> director;
};

TEST_F(HidingPlacesTest, GuardsAndCratesInTheZoneNeitherTakeTheBoxNorAreRefused) {
    for (const char* who : {"guard", "crate"}) {
        SCOPED_TRACE(who);
        Get<EnemyControl>("guard")->ChangeStatus("follow");  // an alarm would refuse the thief
        Place(who, {0, 0, 4});
        Tick(3);
        // Two separate outcomes are ruled out: canEnter would be false had the box been taken, and
        // disallowedEnter true had the visitor been turned away.
        EXPECT_TRUE(box->canEnter);
        EXPECT_FALSE(zone->disallowedEnter);
        Place(who, {10, 0, 10});
        Tick(3);
        Get<EnemyControl>("guard")->ChangeStatus("walk");
    }
    EXPECT_EQ(thief->GetStatus(), "move");
}

// Covers a refusal, a stay and a second try. A refusal shows the alarm picture but leaves the box
// free, so the thief can still use it later.
TEST_F(HidingPlacesTest, RefusedDuringAChaseThenTakenOnceTheChaseIsOver) {
    Get<EnemyControl>("guard")->ChangeStatus("follow");
    Place("thief", {0, 0, 4});
    Tick(3);
    EXPECT_TRUE(zone->disallowedEnter);
    EXPECT_EQ(thief->smileController->currentSmile, "alarm");
    EXPECT_TRUE(box->canEnter);
    // The refusal is not retried while the thief stays, even with the alarm over.
    Get<EnemyControl>("guard")->ChangeStatus("walk");
    Tick(10);
    EXPECT_EQ(thief->GetStatus(), "move");

    // Leaving the zone clears the refusal and the picture, and the next arrival is judged afresh.
    // The 18 frames give the exit time to be noticed and the bubble time to empty.
    Place("thief", {0, 0, -5});
    Run(0.3);
    EXPECT_FALSE(zone->disallowedEnter);
    EXPECT_FALSE(thief->smileController->currentSmile.has_value());
    Place("thief", {0, 0, 4});
    Tick(3);
    EXPECT_EQ(thief->GetStatus(), "boxJumpIn");
    EXPECT_FALSE(box->canEnter);
}

// Calls the box directly, without the zone, and ticks no frame in between: the box's state, the
// thief's status and the marker must all change within the call itself.
TEST_F(HidingPlacesTest, EnterBoxTakesTheBoxAndResetRestartsTheMarker) {
    box->EnterBox(*thief);
    EXPECT_FALSE(box->CanEnter());
    EXPECT_EQ(thief->GetStatus(), "boxJumpIn");
    EXPECT_FALSE(Get<ParticleEffect>("marker")->IsPlaying());
    box->ResetEnterZone();
    EXPECT_TRUE(box->CanEnter());
    EXPECT_TRUE(Get<ParticleEffect>("marker")->IsPlaying());
}

// The thief's HideSkin is loaded without a list. That must mean no parts at all, not the whole
// character, so both the thief and the bubble under him stay active.
TEST_F(HidingPlacesTest, AnEmptySkinListHidesNothing) {
    HideSkin& skin = *Get<HideSkin>("thief");
    ASSERT_TRUE(skin.skinsToHide.empty());
    skin.ChangeVisibility(false);
    EXPECT_TRUE(Find("thief")->ActiveSelf());
    EXPECT_TRUE(Find("bubble")->ActiveSelf());
}

}  // namespace
}  // namespace bw
