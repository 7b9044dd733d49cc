/*
 * Plays through key doors, floor buttons and laser gates in scenes built from JSON text. DoorLevel
 * and ButtonLevel return the objects, the fixtures load them and keep references to the main
 * components, and the tests move bodies in and out of trigger zones with Place. A few ticks after
 * each move let the triggers notice it, while Run passes the game time that the animations need.
 * Many checks therefore come in pairs: one while a door or gate is still moving, when it must
 * still block, and one after it has finished.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/navigation/NavMeshObstacle.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/actors/DoorController.hpp"
#include "game/actors/FloorButton.hpp"
#include "game/actors/LaserDoorController.hpp"
#include "game/actors/ObjectsFixture.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/guards/LaserStand.hpp"
#include "game/guards/SmileController.hpp"

namespace bw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A yellow-key door at z = 5 with its hint zone at z = 3, and a thief waiting at z = −10.
std::string DoorLevel(const std::string& needKey) {
    // The four key models start inactive, so one found active was switched on by the door. The
    // leaf carries both a collider and a carving obstacle, because an open door has to let bodies
    // and guards' paths through. The text ends without a comma, so a caller can append more
    // objects after one.
    return test::ObjectsFixture::Body("thief", "Player", {0, 0, -10},
                                      R"(, { "type": "PlayerControls", "moveSpeed": 4 })") +
           R"(,
        { "id": "door", "position": [0, 0, 5], "components": [
            { "type": "DoorController", "needKey": ")" +
           needKey + R"(", "keys": ["@k0", "@k1", "@k2", "@k3"],
              "openParticle": "@door-burst:ParticleEffect", "movableObjectsToOpen": "@leaf:BoxCollider",
              "smileController": "@door-bubble:SmileController", "openSound": "@door-sound:AudioSource" } ] },
        { "id": "k0", "parent": "@door", "active": false },
        { "id": "k1", "parent": "@door", "active": false },
        { "id": "k2", "parent": "@door", "active": false },
        { "id": "k3", "parent": "@door", "active": false },
        { "id": "door-burst", "parent": "@door", "components": [ { "type": "ParticleEffect" } ] },
        { "id": "door-sound", "parent": "@door", "components": [ { "type": "AudioSource", "clip": "tone" } ] },
        { "id": "door-bubble", "parent": "@door", "position": [0, 3, 0], "components": [ { "type": "SmileController" } ] },
        { "id": "leaf", "parent": "@door", "position": [0, 1, 0], "components": [
            { "type": "BoxCollider", "size": [2, 2, 0.3] }, { "type": "NavMeshObstacle", "carving": true } ] },
        { "id": "hint", "position": [0, 0, 3], "components": [
            { "type": "BoxCollider", "isTrigger": true, "size": [3, 2, 1.5], "center": [0, 1, 0] },
            { "type": "DoorSmileController", "doorController": "@door:DoorController" } ] })";
}

// The list named used collects each key the thief reports through KeyUsed, which lets the tests
// check how often a key was spent and not only what is left in the inventory.
class KeyDoorTest : public test::ObjectsFixture {
protected:
    // The references and the KeyUsed handler belong to the objects of one scene, so both are set
    // up again after each Load. The final tick lets the components run once before a test looks at
    // them.
    void LoadDoor(const std::string& needKey = "key_yellow") {
        Load(DoorLevel(needKey));
        thief = Get<PlayerControls>("thief");
        door = Get<DoorController>("door");
        bubble = Get<SmileController>("door-bubble");
        thief->KeyUsed.Add([this](const std::string& key) { used.push_back(key); });
        Tick();
    }
    // Puts the thief in the middle of the hint zone, which reaches from z = 2.25 to 3.75. That is
    // short of the leaf, whose front is at z = 4.85, so the zone and not a touch of the leaf sets
    // the door off.
    void Visit() {
        Place("thief", {0, 0, 3});
        Tick(5);
    }
    // Goes back to the starting place, far outside the hint zone, so that the next Visit enters it
    // afresh.
    void Leave() {
        Place("thief", {0, 0, -10});
        Tick(5);
    }

    Ref<PlayerControls> thief;
    Ref<DoorController> door;
    Ref<SmileController> bubble;
    std::vector<std::string> used;
};

TEST_F(KeyDoorTest, TheKeyModelOfTheNeededColourIsTheOneSwitchedOn) {
    // The models follow the order yellow, silver, blue, green, so key_blue turns on only k2. No
    // model belongs to key_red, and then all four stay off.
    const std::pair<std::string, std::vector<bool>> cases[] = {
        {"key_yellow", {true, false, false, false}}, {"key_silver", {false, true, false, false}},
        {"key_blue", {false, false, true, false}},   {"key_green", {false, false, false, true}},
        {"key_red", {false, false, false, false}},
    };
    for (const auto& [key, on] : cases) {
        SCOPED_TRACE(key);
        LoadDoor(key);
        std::vector<bool> shown;
        for (const char* k : {"k0", "k1", "k2", "k3"}) shown.push_back(Find(k)->ActiveSelf());
        EXPECT_EQ(shown, on);
    }
}

TEST_F(KeyDoorTest, WithoutTheKeyTheDoorAsksForItUntilTheThiefWalksAway) {
    LoadDoor();
    // A key of another colour must neither open the door nor be taken, so the thief brings one
    // instead of coming with empty hands.
    thief->keysInventory = {"key_blue"};

    Visit();
    EXPECT_EQ(bubble->currentSmile, "key");
    EXPECT_FALSE(door->isOpened);
    Leave();
    // The hint may take a moment to go away, so it gets 0.3 s; an empty currentSmile then means
    // that no hint is showing.
    Run(0.3);
    EXPECT_FALSE(bubble->currentSmile.has_value());
    EXPECT_THAT(thief->keysInventory, ElementsAre("key_blue"));
    EXPECT_THAT(used, IsEmpty());
}

TEST_F(KeyDoorTest, WithTheKeyTheDoorSinksForGoodAndTheKeyIsSpentOnce) {
    LoadDoor();
    // Two yellow keys show that one opening takes a single copy. The first is removed and the
    // order of the rest is kept, which leaves blue and then yellow.
    thief->keysInventory = {"key_yellow", "key_blue", "key_yellow"};
    // The reference stays in use after the opening: the door switches the leaf's collider off and
    // does not destroy it.
    BoxCollider& leaf = *Get<BoxCollider>("leaf");

    Visit();
    EXPECT_TRUE(door->isOpened);
    EXPECT_THAT(thief->keysInventory, ElementsAre("key_blue", "key_yellow"));
    EXPECT_THAT(used, ElementsAre("key_yellow"));
    EXPECT_TRUE(Get<ParticleEffect>("door-burst")->IsPlaying());
    EXPECT_TRUE(Get<AudioSource>("door-sound")->IsPlaying());
    // Still sinking: the leaf blocks and guards cannot path through yet.
    Run(0.5);
    // The leaf sinks from y = 1 to y = -1. It is 2 high, so at -1 its top is level with the floor,
    // and until it gets there it must go on blocking.
    EXPECT_GT(leaf.GetTransform().Position().y, -1.0f);
    EXPECT_TRUE(leaf.Enabled());
    EXPECT_TRUE(Get<NavMeshObstacle>("leaf")->Enabled());
    // Together with the first wait this makes 0.85 s, by which time the leaf must have arrived and
    // both its collider and its obstacle must be off.
    Run(0.35);
    EXPECT_FLOAT_EQ(leaf.GetTransform().Position().y, -1.0f);
    EXPECT_FALSE(leaf.Enabled());
    EXPECT_FALSE(Get<NavMeshObstacle>("leaf")->Enabled());

    // The thief still holds a yellow key, so a door that forgot it was open would take it on this
    // second visit. Neither the inventory nor the list of used keys may change, and no hint may
    // appear.
    Leave();
    Visit();
    EXPECT_THAT(thief->keysInventory, ElementsAre("key_blue", "key_yellow"));
    EXPECT_THAT(used, ElementsAre("key_yellow"));
    EXPECT_FALSE(bubble->currentSmile.has_value());
}

TEST_F(KeyDoorTest, OnlyTheThiefOpensOrWakesTheDoor) {
    Load(DoorLevel("key_yellow") + "," + Body("guard", "Enemy", {0, 0, -20}));
    door = Get<DoorController>("door");
    // The thief holds the right key but stays far away, so a door that checked only the key and
    // not who entered the zone would open for the guard.
    Get<PlayerControls>("thief")->keysInventory = {"key_yellow"};
    Tick();
    Place("guard", {0, 0, 3});
    Tick(5);
    EXPECT_FALSE(door->isOpened);
    EXPECT_FALSE(Get<SmileController>("door-bubble")->currentSmile.has_value());
}

// A button at the origin (trigger 1.4 × 1 × 1.4) that drives a laser gate at z = 6 with two beams,
// three muzzles and a wall, and a laser barrier far away; four bodies (thief, box, guard, visitor)
// wait at x = 10 + 3i.
std::string ButtonLevel(bool latching) {
    // The beams, wall, muzzles and sounds of the gate are children of it, and the cap and marking
    // are children of the button, so their positions are relative to those. The latching argument
    // becomes needPressOnce. The cap starts red and the marking white, so that a change of colour
    // can be seen.
    std::string s = R"(
        { "id": "button", "components": [
            { "type": "BoxCollider", "isTrigger": true, "size": [1.4, 1, 1.4], "center": [0, 0.5, 0] },
            { "type": "FloorButton", "gateToOpen": "@gate:LaserDoorController", "laserStand": "@stand:LaserStand",
              "needPressOnce": )" +
                    std::string(latching ? "true" : "false") + R"(,
              "innerButton": "@cap", "imageRenderer": "@marking:SpriteRenderer",
              "oncePressTopButMaterial": [1, 0.5, 0, 1],
              "buttonPressSound": "@press:AudioSource", "buttonUnPressSound": "@release:AudioSource" } ] },
        { "id": "cap", "parent": "@button", "components": [
            { "type": "MeshFilter", "shape": "cylinder" }, { "type": "MeshRenderer", "color": [0.8, 0.1, 0.1, 1] } ] },
        { "id": "marking", "parent": "@button", "components": [
            { "type": "SpriteRenderer", "sprite": "ring", "tint": [1, 1, 1, 1] } ] },
        { "id": "press", "parent": "@button", "components": [ { "type": "AudioSource", "clip": "tone" } ] },
        { "id": "release", "parent": "@button", "components": [ { "type": "AudioSource", "clip": "tone" } ] },
        { "id": "gate", "position": [0, 0, 6], "components": [
            { "type": "BoxCollider", "isTrigger": true, "size": [3, 2, 2], "center": [0, 1, 0] },
            { "type": "LaserDoorController", "invisibleWall": "@wall", "lineRenderer": ["@beam1:LineRenderer", "@beam2:LineRenderer"],
              "smileController": "@gate-bubble:SmileController",
              "muzzles": ["@m1:ParticleEffect", "@m2:ParticleEffect", "@m3:ParticleEffect"],
              "offSound": "@off:AudioSource", "onSound": "@on:AudioSource" } ] },
        { "id": "wall", "parent": "@gate", "components": [ { "type": "BoxCollider", "size": [3, 2, 0.2], "center": [0, 1, 0] } ] },
        { "id": "beam1", "parent": "@gate", "components": [ { "type": "LineRenderer", "positions": [[-1.5, 0.5, 0], [1.5, 0.5, 0]] } ] },
        { "id": "beam2", "parent": "@gate", "components": [ { "type": "LineRenderer", "positions": [[-1.5, 1.2, 0], [1.5, 1.2, 0]] } ] },
        { "id": "m1", "parent": "@gate", "components": [ { "type": "ParticleEffect", "duration": 0.1 } ] },
        { "id": "m2", "parent": "@gate", "components": [ { "type": "ParticleEffect", "duration": 0.1 } ] },
        { "id": "m3", "parent": "@gate", "components": [ { "type": "ParticleEffect", "duration": 0.1 } ] },
        { "id": "off", "parent": "@gate", "components": [ { "type": "AudioSource", "clip": "tone" } ] },
        { "id": "on", "parent": "@gate", "components": [ { "type": "AudioSource", "clip": "tone" } ] },
        { "id": "gate-bubble", "parent": "@gate", "position": [0, 3, 0], "components": [ { "type": "SmileController" } ] })";
    // A laser barrier out of the way, beaming away from everything, with a guard to alert.
    s +=
        R"(,
        { "id": "sentry", "position": [30, 0, 30], "components": [ { "type": "EnemyControl" } ] },
        )" +
        std::string(
            R"({"id": "stand", "name": "LaserStand", "components": [{"type": "BoxCollider", "center": [0, 0.6, 0], "size": [0.4, 1.2, 0.4]}, {"type": "MeshFilter", "shape": "box", "center": [0, 0.6, 0], "size": [0.4, 1.2, 0.4]}, {"type": "MeshRenderer", "color": [0.3, 0.3, 0.35, 1]}, {"type": "LineRenderer", "width": 0.06, "widthMultiplier": 1, "positions": [[0, 0, 0], [0, 0, 0]]}, {"type": "LaserStand", "disableTime": 2, "enableTime": 3, "attentionTargets": ["@sentry:EnemyControl"], "lineColor": [255, 40, 40, 220], "laserStart": "@stand-emitter", "lineRenderer": "@stand:LineRenderer", "siren": "@stand-siren", "lights": ["@stand-light0:LineRenderer", "@stand-light1:LineRenderer"], "preStartParticle": "@stand-warning:ParticleEffect", "turnOnSound": "@stand-off-sound:AudioSource", "turnOffSound": "@stand-on-sound:AudioSource", "preTurnSound": "@stand-pre-sound:AudioSource", "alarmSound": "@stand-alarm-sound:AudioSource", "volumeCoeff": 1, "radiusCoeff": 1}], "position": [20, 0, -8], "rotation": [0, 180, 0]},
{"id": "stand-emitter", "name": "Emitter", "parent": "@stand", "position": [0, 0.5, 0.25]},
{"id": "stand-siren", "name": "Siren", "parent": "@stand", "position": [0, 1.05, 0], "components": [{"type": "MeshFilter", "shape": "cylinder", "size": [0.25, 0.2, 0.25]}, {"type": "MeshRenderer", "color": [0.8, 0.1, 0.1, 1]}]},
{"id": "stand-light0", "name": "Light0", "parent": "@stand-siren", "components": [{"type": "LineRenderer", "width": 0.08, "useWorldSpace": false, "positions": [[-0.3, 0.05, 0], [0.3, 0.05, 0]]}]},
{"id": "stand-light1", "name": "Light1", "parent": "@stand-siren", "components": [{"type": "LineRenderer", "width": 0.08, "useWorldSpace": false, "positions": [[0, 0.05, -0.3], [0, 0.05, 0.3]]}]},
{"id": "stand-warning", "name": "Warning", "parent": "@stand", "position": [0, 0.5, 0.25], "components": [{"type": "ParticleEffect", "duration": 0.5, "color": [1, 0.3, 0.3, 1]}]},
{"id": "stand-off-sound", "name": "OffSound", "parent": "@stand", "components": [{"type": "AudioSource", "clip": "laser_off"}]},
{"id": "stand-on-sound", "name": "OnSound", "parent": "@stand", "components": [{"type": "AudioSource", "clip": "laser_on"}]},
{"id": "stand-pre-sound", "name": "PreSound", "parent": "@stand", "components": [{"type": "AudioSource", "clip": "laser_hum"}]},
{"id": "stand-alarm-sound", "name": "AlarmSound", "parent": "@stand", "components": [{"type": "AudioSource", "clip": "alarm"}]})");
    // The two arrays run in parallel: each id gets the tag at the same index. The tag is what
    // tells a body that presses the button from one that does not, so the visitor is left
    // Untagged.
    const char* tags[] = {"Player", "MovingBox", "Enemy", "Untagged"};
    const char* ids[] = {"thief", "box", "guard", "visitor"};
    for (int i = 0; i < 4; ++i) s += "," + test::ObjectsFixture::Body(ids[i], tags[i], {10.0f + 3 * i, 0, 0});
    return s;
}

// Holds the button and its gate, the two ends of the chain under test. The gate has its own
// timing, so after a press or release a test has to let time pass before it looks at the gate.
class FloorButtonTest : public test::ObjectsFixture {
protected:
    // By default the button comes up again when it is left; with latching it stays down after the
    // first press. Both references are fetched again because each call loads a new scene.
    void LoadButton(bool latching = false) {
        Load(ButtonLevel(latching));
        button = Get<FloorButton>("button");
        gate = Get<LaserDoorController>("gate");
        Tick();
    }
    // All bodies go to the centre of the button, so a second Step starts out overlapping the first
    // body, and the two must still be counted separately. Three ticks let the trigger register the
    // arrival.
    void Step(const std::string& who) {
        Place(who, {0, 0, 0});
        Tick(3);
    }
    // The place is far outside the button's trigger, which reaches only 0.7 from the origin, and
    // outside the gate's zone too.
    void StepOff(const std::string& who) {
        Place(who, {-10, 0, -10});
        Tick(3);
    }
    // Read relative to the button, so 0 is the raised position.
    float CapY() { return Find("cap")->GetTransform().LocalPosition().y; }
    Color Marking() { return Get<SpriteRenderer>("marking")->Tint(); }

    Ref<FloorButton> button;
    Ref<LaserDoorController> gate;
};

TEST_F(FloorButtonTest, ThiefGuardsAndBoxesPressItAndOtherBodiesDoNot) {
    const std::pair<std::string, bool> cases[] = {
        {"thief", true}, {"box", true}, {"guard", true}, {"visitor", false}};
    for (const auto& [who, presses] : cases) {
        SCOPED_TRACE(who);
        LoadButton();
        Step(who);
        EXPECT_EQ(button->GetStatus(), presses);
        // The count covers only bodies that can press, so the visitor leaves it at 0 even while
        // standing on the button.
        EXPECT_EQ(button->objectsOnButton, presses ? 1 : 0);
        // The gate opens gradually, and 0.6 s is long enough for it to finish. The wall goes away
        // only then, so an earlier look would still find it in place.
        Run(0.6);
        EXPECT_EQ(gate->opened, presses);
        EXPECT_EQ(Find("wall")->ActiveSelf(), !presses);
    }
}

TEST_F(FloorButtonTest, TheButtonRisesOnlyWhenTheLastBodyLeavesAndThenShutsTheGate) {
    LoadButton();
    Step("thief");
    Step("box");
    EXPECT_EQ(button->objectsOnButton, 2);
    Run(0.6);
    ASSERT_TRUE(gate->opened);
    EXPECT_FLOAT_EQ(CapY(), FloorButton::kPressedCapY);
    // Compared as bytes, so that small float differences in the tint do not matter; the pressed
    // marking is grey, 100 of 255.
    EXPECT_EQ(Color32(Marking()), Color32(100, 100, 100, 255));

    // The box is still on the button, so the count drops from 2 to 1 and nothing is released. The
    // wait would give a gate that had wrongly begun to close time to show it.
    StepOff("thief");
    Run(0.6);
    EXPECT_TRUE(button->GetStatus());
    EXPECT_TRUE(gate->opened);

    EXPECT_TRUE(Get<LaserStand>("LaserStand")->locked);  // the barrier is held off too

    StepOff("box");
    // The button and the laser stand respond within the three ticks of StepOff, whereas the gate
    // needs the time that follows to bring its wall and beams back.
    EXPECT_FALSE(button->GetStatus());
    EXPECT_EQ(button->objectsOnButton, 0);
    EXPECT_FALSE(Get<LaserStand>("LaserStand")->locked);
    Run(0.6);
    EXPECT_FALSE(gate->opened);
    EXPECT_TRUE(Find("wall")->ActiveSelf());
    EXPECT_FLOAT_EQ(CapY(), 0.0f);
    EXPECT_EQ(Color32(Marking()), Color32(255, 255, 255, 255));
    EXPECT_FLOAT_EQ(Get<LineRenderer>("beam1")->WidthMultiplier(), 1.0f);
}

TEST_F(FloorButtonTest, ALatchingButtonStaysDownAndKeepsItsGateOpen) {
    LoadButton(true);
    // Checked before anyone has stepped on it: a latching button shows the colour from
    // oncePressTopButMaterial from the start, in place of the red its renderer was given.
    EXPECT_EQ(Get<MeshRenderer>("cap")->MaterialColor(), Color(1, 0.5f, 0, 1));
    Step("thief");
    StepOff("thief");
    // A full second is longer than the gate needs to close, so a release that got through would be
    // seen here.
    Run(1.0);
    EXPECT_TRUE(button->GetStatus());
    EXPECT_TRUE(gate->opened);
    EXPECT_FALSE(Find("wall")->ActiveSelf());
    EXPECT_TRUE(Get<LaserStand>("LaserStand")->locked);
    // Stepping on again counts the body but changes nothing else.
    Step("box");
    EXPECT_TRUE(gate->opened);
}

TEST_F(FloorButtonTest, PressAndReleaseSwapTheirSounds) {
    LoadButton();
    Step("thief");
    EXPECT_TRUE(Get<AudioSource>("press")->IsPlaying());
    EXPECT_FALSE(Get<AudioSource>("release")->IsPlaying());
    // Leaving must both start the release sound and end the press sound, so that only one of them
    // is heard.
    StepOff("thief");
    EXPECT_FALSE(Get<AudioSource>("press")->IsPlaying());
    EXPECT_TRUE(Get<AudioSource>("release")->IsPlaying());
}

// Uses the same level but calls Open and Close on the gate directly, which lets a test pick the
// exact moment of a reversal without the button in between.
class LaserGateTest : public FloorButtonTest {};

TEST_F(LaserGateTest, OpeningCountsAsShutUntilTheBeamsAreGone) {
    LoadButton();
    gate->Open();
    EXPECT_TRUE(Get<AudioSource>("off")->IsPlaying());
    // Stops in the middle of the opening. Both beams must have the same width, strictly between 0
    // and 1, while the gate still reports shut and keeps its wall.
    Run(0.25);
    const float mid = Get<LineRenderer>("beam1")->WidthMultiplier();
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    EXPECT_FLOAT_EQ(Get<LineRenderer>("beam2")->WidthMultiplier(), mid);
    EXPECT_FALSE(gate->opened);
    EXPECT_TRUE(Find("wall")->ActiveSelf());
    // After 0.55 s in all the beams have shrunk to nothing, and only with that do opened and the
    // wall change.
    Run(0.3);
    EXPECT_TRUE(gate->opened);
    EXPECT_FALSE(Find("wall")->ActiveSelf());
    EXPECT_FLOAT_EQ(gate->lineSize, 0.0f);
    EXPECT_FLOAT_EQ(Get<LineRenderer>("beam1")->WidthMultiplier(), 0.0f);
}

TEST_F(LaserGateTest, ReversingMidAnimationStartsFromTheCurrentWidth) {
    LoadButton();
    gate->Open();
    Run(0.5);
    gate->Close();
    Run(0.2);
    const float closing = gate->lineSize;
    // Makes sure that the close really is halfway; at 0 or 1 the reversal below would prove
    // nothing.
    ASSERT_GT(closing, 0.0f);
    ASSERT_LT(closing, 1.0f);
    EXPECT_TRUE(gate->opened);  // still open until the wall is back
    EXPECT_FALSE(Find("wall")->ActiveSelf());

    gate->Open();
    Tick();
    EXPECT_LT(gate->lineSize, closing);  // heading back down from where it was, no jump to 1
    EXPECT_GT(gate->lineSize, closing - 0.2f);
    // Enough for the beams to vanish again, even from full width.
    Run(0.55);
    EXPECT_TRUE(gate->opened);
    EXPECT_FLOAT_EQ(gate->lineSize, 0.0f);
    // The close that was cut short never completes: the wall stays away.
    Run(1.0);
    EXPECT_FALSE(Find("wall")->ActiveSelf());
}

TEST_F(LaserGateTest, TheHintAsksForTheButtonOnlyAtAShutGate) {
    LoadButton();
    SmileController& bubble = *Get<SmileController>("gate-bubble");
    // The gate's zone reaches from z = 5 to 7 and 1.5 to each side, so the thief stands in its
    // middle here and at x = 10 is well out of it.
    Place("thief", {0, 0, 6});
    Tick(3);
    EXPECT_EQ(bubble.currentSmile, "button");
    Place("thief", {10, 0, 0});
    Run(0.3);
    EXPECT_FALSE(bubble.currentSmile.has_value());

    gate->Open();
    // The hint depends on opened, which turns true only at the end of the animation, so the gate
    // must finish before the thief returns to the same place.
    Run(0.6);
    Place("thief", {0, 0, 6});
    Tick(3);
    EXPECT_FALSE(bubble.currentSmile.has_value());
}

TEST_F(LaserGateTest, OpeningFiresThreeSparksAndAShutGateSparksEveryFiveToFourteenSeconds) {
    LoadButton();
    // Adds up the plays of all three muzzles, so the result does not depend on which of them
    // fires.
    auto plays = [this] {
        int n = 0;
        for (const char* m : {"m1", "m2", "m3"}) n += Get<ParticleEffect>(m)->PlayCount();
        return n;
    };
    // The field holds a moment in game time, so the current time is subtracted to get the delay.
    // LoadButton has already ticked once and used up a little of it, hence the slack of 0.05 at
    // the lower end; the upper end needs none, as passing time only shortens the delay.
    const double first = gate->nextRandonMuzzle - engine.GetClock().GameTime();
    EXPECT_GE(first, 5.0 - 0.05);
    EXPECT_LE(first, 14.0);
    // The longest delay is 14 s, so 15 s must bring at least one spark. How many is random, so the
    // count at this point serves as the base for the checks that follow.
    Run(15.0);
    EXPECT_GE(plays(), 1);
    const int idle = plays();
    gate->Open();
    // Read with no tick in between: Open itself has to fire all three muzzles at once.
    EXPECT_EQ(plays(), idle + 3);
    Run(0.6);
    // An open gate does not spark.
    Run(30.0);
    EXPECT_EQ(plays(), idle + 3);
}

}  // namespace
}  // namespace bw
