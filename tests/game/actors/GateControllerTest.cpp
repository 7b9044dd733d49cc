/*
 * Drives a gate through its shut, opening and open states in a scene parsed from text, and checks
 * what each state does to colliders, lights, leaves, entry events and the hint bubble. Load builds
 * the scene, collects references to its parts and subscribes a counter to the gate's entry event;
 * tests then call OpenGate, move bodies with Visit and step frames. Load must come first in each
 * test, since the references are empty before it. Tests that load repeatedly get a new gate and a
 * zeroed counter each time.
 */
#include "game/actors/GateControllerSoviet.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/EngineComponents.hpp"
#include "engine/animation/AnimationPlayer.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/Euler.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Beacon.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "game/GameStateTest.hpp"
#include "game/actors/ActorComponents.hpp"
#include "game/actors/PickupAndGateComponents.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/core/Config.hpp"
#include "game/guards/SmileController.hpp"
#include "game/level/SceneDirector.hpp"
#include "game/progress/PlayerStats.hpp"

namespace bw {
namespace {

// With this step 60 frames make one second, which is how the frame limits 60 and 120 in the
// opening test stand for one and two seconds.
constexpr double kFrame = 1.0 / 60.0;

// A gate across z = 5 (box 4 × 3 × 1) with two turned and tilted leaves, two lights that would play
// on their own, a passage blocker and an emote bubble; a thief and a "visitor" body with a chosen tag
// wait out of the way. The level director is there only to answer CanEnterGate: it stays disabled,
// so the test sets its chest counts.
class GateControllerTest : public GameStateTest {
protected:
    // Inside the gate's box, which spans x from -2 to 2 and z from 4.5 to 5.5.
    static constexpr glm::vec3 kInGate{0, 0, 5};
    static constexpr glm::vec3 kThiefAway{0, 0, -5};
    // These two repeat the leaf rotations written in the scene text, in degrees, and must be
    // changed together with them.
    static constexpr glm::vec3 kLeftLeafStart{10, 30, 5};
    static constexpr glm::vec3 kRightLeafStart{-4, -30, 2};

    // The component types have to be registered before Load, because the scene text refers to them
    // by name.
    void SetUp() override {
        GameStateTest::SetUp();
        ComponentRegistry& registry = ComponentRegistry::Global();
        RegisterEngineComponents(registry);
        RegisterActorComponents(registry);
        RegisterPickupAndGateComponents(registry);
        SceneDirector::Register(registry);
    }

    // The visitor's tag is pasted into the scene text, so the body has it from the start. One
    // light is listed before the gate and one after it, so the checks on the lights cover both
    // positions in the object order.
    void Load(const std::string& visitorTag = "Untagged") {
        const std::string text = R"({ "name": "gate", "objects": [
            { "id": "director", "components": [ { "type": "SceneDirector", "enabled": false } ] },
            { "id": "thief", "name": "Thief", "tag": "Player", "layer": 8, "position": [0, 0, -5],
              "components": [
                { "type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0] },
                { "type": "Rigidbody", "useGravity": false, "freezeRotation": true },
                { "type": "PlayerControls" } ] },
            { "id": "visitor", "name": "Visitor", "tag": ")" +
                                 visitorTag + R"(", "position": [8, 0, -5],
              "components": [
                { "type": "SphereCollider", "radius": 0.3 },
                { "type": "Rigidbody", "useGravity": false } ] },
            { "id": "light1", "components": [ { "type": "ParticleEffect", "loop": true, "playOnAwake": true } ] },
            { "id": "gate", "name": "Gate", "position": [0, 0, 5],
              "components": [
                { "type": "BoxCollider", "size": [4, 3, 1], "center": [0, 1.5, 0] },
                { "type": "Beacon" },
                { "type": "GateControllerSoviet", "smileController": "@bubble:SmileController",
                  "openedDoorCollider": "@blocker:BoxCollider", "leftDoor": "@left", "rightDoor": "@right",
                  "doorLights": ["@light1:ParticleEffect", "@light2:ParticleEffect"] } ] },
            { "id": "left", "parent": "@gate", "position": [-1, 0, 0], "rotation": [10, 30, 5],
              "components": [ { "type": "AnimationPlayer", "controller": "gate_leaf" } ] },
            { "id": "right", "parent": "@gate", "position": [1, 0, 0], "rotation": [-4, -30, 2],
              "components": [ { "type": "AnimationPlayer", "controller": "gate_leaf" } ] },
            { "id": "light2", "components": [ { "type": "ParticleEffect", "loop": true, "playOnAwake": true } ] },
            { "id": "blocker", "position": [0, 0, 12],
              "components": [ { "type": "BoxCollider", "size": [4, 3, 0.5], "center": [0, 1.5, 0] } ] },
            { "id": "bubble", "position": [0, 3, 5], "components": [ { "type": "SmileController" } ] } ] })";
        TemplateLibrary templates;
        engine.LoadScene(SceneFile::Parse(text, "gate.json", templates));
        engine.FinishFrame();
        gate = engine.FindObjectOfType<GateControllerSoviet>();
        director = engine.FindObjectOfType<SceneDirector>();
        thief = engine.FindObjectOfType<PlayerControls>();
        bubble = engine.FindObjectOfType<SmileController>();
        for (ParticleEffect* light : engine.FindObjectsOfType<ParticleEffect>()) lights.emplace_back(light);
        const Scene& scene = engine.ActiveScene();
        // Taken by position: director is 0, thief 1, visitor 2. An object inserted ahead of the
        // visitor in the scene text would shift this index.
        visitor = scene.Objects()[2].get();
        left = gate->leftDoor->GetComponent<AnimationPlayer>();
        right = gate->rightDoor->GetComponent<AnimationPlayer>();
        entries = 0;
        // Subscribed anew for each loaded gate; with the reset above, entries counts just the
        // current scene's events.
        gate->PlayerEnteredGateEvent.Add([this] { ++entries; });
        Tick();
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }
    // Puts a body into the gate's box and takes it out again, a few frames each.
    void Visit(GameObject& body, const glm::vec3& home) {
        // The body is teleported, and the frames after each move give physics time to notice the
        // contact and its end. The home position must lie outside the box, or the next visit would
        // not be a new entry.
        body.GetTransform().SetPosition(kInGate);
        Tick(3);
        body.GetTransform().SetPosition(home);
        Tick(3);
    }
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped. The limit lets through a difference of roughly half a degree.
    static bool SameRotation(const glm::quat& a, const glm::vec3& degrees) {
        return std::abs(glm::dot(a, EulerToQuat(degrees))) > 1 - 1e-5f;
    }
    bool Blocked() const { return gate->openedDoorCollider->Enabled(); }
    // Not the opposite of LightsOff: with a single light playing both return false, so a
    // half-switched pair fails either check.
    bool LightsOn() const { return lights[0]->IsPlaying() && lights[1]->IsPlaying(); }
    bool LightsOff() const { return !lights[0]->IsPlaying() && !lights[1]->IsPlaying(); }

    Engine engine;
    PhysicsWorld& physics = PhysicsWorld::Of(engine);
    Ref<GateControllerSoviet> gate;
    Ref<SceneDirector> director;
    Ref<PlayerControls> thief;
    Ref<SmileController> bubble;
    Ref<GameObject> visitor;
    std::vector<Ref<ParticleEffect>> lights;
    Ref<AnimationPlayer> left;
    Ref<AnimationPlayer> right;
    int entries = 0;
};

// The same visit is made shut and open, so the gate's state is the one difference between no entry
// and one. The second open visit shows that entries are counted each time, not just once.
TEST_F(GateControllerTest, TheShutGateIsSolidAndOnlyTheOpenGateCountsEachEntryOfTheThief) {
    Load();
    ASSERT_NE(gate->GateCollider(), nullptr);
    EXPECT_FALSE(gate->GateCollider()->IsTrigger());
    Visit(thief->GetGameObject(), kThiefAway);
    EXPECT_EQ(entries, 0);

    gate->OpenGate();
    EXPECT_TRUE(gate->GateCollider()->IsTrigger());
    Visit(thief->GetGameObject(), kThiefAway);
    EXPECT_EQ(entries, 1);
    Visit(thief->GetGameObject(), kThiefAway);
    EXPECT_EQ(entries, 2);
}

// The gate is open here, so the tag is what keeps these bodies from being reported.
TEST_F(GateControllerTest, OtherBodiesPassTheOpenGateUnreported) {
    for (const char* tag : {"Enemy", "MovingBox", "Untagged"}) {
        SCOPED_TRACE(tag);
        Load(tag);
        gate->OpenGate();
        Visit(*visitor, {8, 0, -5});
        EXPECT_EQ(entries, 0);
    }
}

TEST_F(GateControllerTest, AThiefSensorTouchingTheShutGateIsNoEntry) {
    Load();
    // A trigger on the thief reports its overlap with the solid box too.
    GameObject& sensor = engine.CreateGameObject("Sensor");
    // With the thief's tag the sensor would pass a check on the tag, which leaves the shut state
    // as the reason for reporting nothing.
    sensor.SetTag("Player");
    sensor.GetTransform().SetPosition(kThiefAway);
    sensor.AddComponent<BoxCollider>().SetTrigger(true);
    Visit(sensor, kThiefAway);
    EXPECT_EQ(entries, 0);
}

// Checks each frame, not just the end, so a change one frame early or late fails: the passage is
// blocked through frame 59 and free from 60, and the opening runs through 119 and is over at 120.
TEST_F(GateControllerTest, OpeningFreesThePassageAfterOneSecondAndSettlesTheLeavesAfterTwo) {
    Load();
    EXPECT_TRUE(LightsOff());
    EXPECT_FALSE(left->IsPlaying());
    const Beacon* beacon = gate->GetComponent<Beacon>();
    ASSERT_NE(beacon, nullptr);
    EXPECT_FALSE(beacon->lit) << "the shut gate is not marked";
    gate->OpenGate();
    EXPECT_TRUE(LightsOn());
    EXPECT_TRUE(beacon->lit) << "the open gate is marked for the player at once";
    for (int frame = 1; frame <= 121; ++frame) {
        SCOPED_TRACE(frame);
        Tick();
        EXPECT_EQ(Blocked(), frame < 60);
        EXPECT_EQ(gate->openAnimationPlaying, frame < 120);
        // While the clips play, the leaves' own rotation must stay as the scene set it; the final
        // turn is applied when the opening ends.
        if (frame < 120) {
            EXPECT_TRUE(left->IsPlaying("DoorLeftOpen"));
            EXPECT_TRUE(right->IsPlaying("DoorRightOpen"));
            EXPECT_TRUE(SameRotation(gate->leftDoor->GetTransform().LocalRotation(), kLeftLeafStart));
            EXPECT_TRUE(SameRotation(gate->rightDoor->GetTransform().LocalRotation(), kRightLeafStart));
        }
    }
    // Just the middle angle changes, while the leaf's tilt of 10 and 5 is kept. A turn of -363
    // degrees is the same pose as -3, and SameRotation treats them as equal.
    EXPECT_TRUE(SameRotation(gate->leftDoor->GetTransform().LocalRotation(), {10, -363, 5}));
    EXPECT_TRUE(SameRotation(gate->rightDoor->GetTransform().LocalRotation(), {-4, -5.48f, 2}));
    EXPECT_TRUE(LightsOn());
}

TEST_F(GateControllerTest, ASecondOpenGateChangesNothing) {
    Load();
    gate->OpenGate();
    // Taken after the first opening, so any further start of a light raises the count above these
    // values.
    const int played[] = {lights[0]->PlayCount(), lights[1]->PlayCount()};
    // 150 frames are 2.5 s, past the two-second opening, so the second call meets a gate that has
    // settled. The same span is then watched again for a restarted animation.
    Tick(150);
    gate->OpenGate();
    for (int frame = 0; frame < 150; ++frame) {
        Tick();
        ASSERT_FALSE(gate->openAnimationPlaying) << frame;
    }
    EXPECT_EQ(lights[0]->PlayCount(), played[0]);
    EXPECT_EQ(lights[1]->PlayCount(), played[1]);
}

TEST_F(GateControllerTest, TheHintShowsChestOnlyAtAShutGateWithChestsMissing) {
    struct Case {
        int chestsCollected;  // of 2
        bool opened;
        std::optional<std::string> shown;
    };
    // With 1 of 2 chests a shut gate asks for the rest. With 2 of 2 nothing is missing, and an
    // open gate stays silent even though a chest is.
    const Case cases[] = {
        {1, false, "chest"},
        {2, false, std::nullopt},
        {1, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chestsCollected << (c.opened ? " open" : " shut"));
        Load();
        // Set after Load, because each round creates a new director; being disabled, it does not
        // run its own level start over these numbers.
        director->maxChestsCount = 2;
        director->currentChestsCount = c.chestsCollected;
        if (c.opened) gate->OpenGate();
        Tick(30);
        gate->SmileZoneEnter();
        Tick(30);
        EXPECT_EQ(bubble->currentSmile, c.shown);
        // Leaving must end with an empty bubble in all three cases, including those where nothing
        // was shown.
        gate->SmileZoneExit();
        Tick(30);
        EXPECT_EQ(bubble->currentSmile, std::nullopt);
    }
}

}  // namespace
}  // namespace bw
