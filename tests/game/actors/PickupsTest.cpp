/*
 * Drives the coin and chest pickups through their whole life in a small scene: touch, wait or
 * flight, hand-over and removal. SetUp registers the component types and a silent audio output,
 * and Load then builds the scene from JSON, finds the actors again and subscribes to the thief's
 * pickup event. The tests move the thief or the visitor by writing transforms and let Tick run
 * physics, tweens and flight. What they check is the state of the pickups, the recorded sounds and
 * the list of hand-overs filled by the event handler.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/EngineComponents.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioOutput.hpp"
#include "engine/log/LogCapture.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "game/GameStateTest.hpp"
#include "game/actors/ActorComponents.hpp"
#include "game/actors/ChestController.hpp"
#include "game/actors/PickupAndGateComponents.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/actors/RotableItem.hpp"
#include "game/core/Config.hpp"
#include "game/progress/PlayerStats.hpp"

namespace bw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Frame counts in the tests are times at this step: 18 frames are 0.3 s, 36 are 0.6 s and 60 are
// one second.
constexpr double kFrame = 1.0 / 60.0;

// A thief (capsule, body without gravity, controls), a coin floating at (0, 0.5, 0) and a chest at
// (0, 0.5, 10); a "visitor" body with a chosen tag waits out of the way. The thief is moved by hand
// (the body teleports to its transform at the next physics step).
class PickupsTest : public GameStateTest {
protected:
    // These two repeat the coin and chest positions written in the JSON of Load, so a change to
    // one has to be made in the other as well.
    static constexpr glm::vec3 kCoinAt{0, 0.5f, 0};
    static constexpr glm::vec3 kChestAt{0, 0.5f, 10};
    // More than 25 units from both pickups, so moving the thief here ends its contact with the
    // trigger it stood in.
    static constexpr glm::vec3 kAway{20, 0, -20};

    void SetUp() override {
        // The scene text names its components by type, so the types are registered here, before a
        // test calls Load.
        GameStateTest::SetUp();
        ComponentRegistry& registry = ComponentRegistry::Global();
        RegisterEngineComponents(registry);
        RegisterActorComponents(registry);
        RegisterPickupAndGateComponents(registry);
        audio.UseOutput(std::make_unique<NullAudioOutput>());
        // 300 samples at 1000 per second make a clip of 0.3 s.
        audio.AddClip(AudioClip("chest_open", 1000, std::vector<std::int16_t>(300, 1000)));
    }

    // Can be called several times in one test: each call points the Refs at the newly loaded
    // objects. It does not clear handOvers, so a test that counts hand-overs per load clears the
    // list itself. The tag is pasted into the JSON as it is, so it must not hold quotes or
    // backslashes.
    void Load(const std::string& visitorTag = "Untagged") {
        const std::string text = R"({ "name": "pickups", "objects": [
            { "id": "thief", "name": "Thief", "tag": "Player", "layer": 8, "position": [-20, 0, 0],
              "components": [
                { "type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0] },
                { "type": "Rigidbody", "useGravity": false, "freezeRotation": true },
                { "type": "PlayerControls" } ] },
            { "id": "visitor", "name": "Visitor", "tag": ")" +
                                 visitorTag + R"(", "position": [-20, 0, -20],
              "components": [
                { "type": "SphereCollider", "radius": 0.3 },
                { "type": "Rigidbody", "useGravity": false } ] },
            { "id": "coin", "name": "Coin", "tag": "Coin", "layer": 12, "position": [0, 0.5, 0],
              "components": [
                { "type": "SphereCollider", "radius": 0.5, "isTrigger": true },
                { "type": "RotableItem", "name": "coin" } ] },
            { "id": "chest", "name": "Chest", "layer": 12, "position": [0, 0.5, 10],
              "components": [
                { "type": "BoxCollider", "size": [1.5, 1, 1.5], "isTrigger": true },
                { "type": "Animator", "controller": "chest" },
                { "type": "AudioSource", "clip": "chest_open" },
                { "type": "ChestController", "collider": "@chest:BoxCollider", "name": "chest",
                  "openSound": "@chest:AudioSource" } ] } ] })";
        TemplateLibrary templates;
        engine.LoadScene(SceneFile::Parse(text, "pickups.json", templates));
        engine.FinishFrame();
        thief = engine.FindObjectOfType<PlayerControls>();
        coin = engine.FindObjectOfType<RotableItem>();
        chest = engine.FindObjectOfType<ChestController>();
        coinObject = &coin->GetGameObject();
        chestObject = &chest->GetGameObject();
        // Taken by position: the visitor is the second object in the text above, and reordering
        // the objects would make this pick another one.
        visitor = engine.ActiveScene().Objects()[1].get();
        // Where each pickup is, relative to the thief, at the moment it hands itself over.
        thief->ItemPickedUp.Add([this](const std::string& item) {
            // An item name other than "chest" is measured from the coin. The distance has to be
            // taken inside the handler, because the pickup's object is gone soon after the event.
            GameObject* from = item == "chest" ? chestObject.Get() : coinObject.Get();
            handOvers.push_back({item, glm::distance(from->GetTransform().Position(), ThiefAt())});
        });
        Tick();  // Start: the spin and the bob begin now
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }
    glm::vec3 ThiefAt() const { return thief->GetTransform().Position(); }
    // The capsule's centre is 0.9 above the transform and its height is 1.8, so the position is
    // that of the soles.
    void PutThief(const glm::vec3& feet) { thief->GetTransform().SetPosition(feet); }
    // Moves the thief by `velocity` each frame, `frames` times.
    void RunThief(const glm::vec3& velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The velocity is per second: 15 along x moves the thief 0.25 in each frame, before
            // the frame runs.
            PutThief(ThiefAt() + velocity * static_cast<float>(kFrame));
            Tick();
        }
    }
    int ChestSounds() const {
        int n = 0;
        for (const PlayedSound& s : audio.Recorder()->Played()) n += s.clip == "chest_open" ? 1 : 0;
        return n;
    }

    // One pickup event: the item's name and how far its object was from the thief's feet at that
    // moment.
    struct HandOver {
        std::string item;
        float distance;
    };

    // Members are built in this order and destroyed in reverse. The log capture therefore outlives
    // the engine, and the engine exists before the two references below are bound to its systems.
    LogCapture log;
    Engine engine;
    PhysicsWorld& physics = PhysicsWorld::Of(engine);
    AudioSystem& audio = engine.GetOrAddSystem<AudioSystem>();
    Ref<PlayerControls> thief;
    Ref<RotableItem> coin;
    Ref<ChestController> chest;
    // These turn false once the object they point to is destroyed, which is how the tests see that
    // a pickup has been removed.
    Ref<GameObject> coinObject;
    Ref<GameObject> chestObject;
    Ref<GameObject> visitor;
    std::vector<HandOver> handOvers;
};

// The coin's speed of 10 decides each case. Against a thief at 6 it closes in by 4 per second and
// arrives during the run; against 15 it falls back by 5 per second and arrives only after the
// thief stops.
TEST_F(PickupsTest, ACoinChasesTheThiefAndIsHandedOverOnceWithinReach) {
    struct Case {
        float thiefSpeed;         // running away along +x after the touch
        bool caughtWhileRunning;  // the coin flies at 10 per second
    };
    const Case cases[] = {{0, true}, {6, true}, {15, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thiefSpeed);
        handOvers.clear();
        Load();
        // A gap of 0.4 is less than the two radii together, 0.5 + 0.35, so the thief stands inside
        // the coin's trigger.
        PutThief({0.4f, 0, 0});
        Tick(2);
        ASSERT_TRUE(coin->collecting);
        RunThief({c.thiefSpeed, 0, 0}, 60);
        if (c.caughtWhileRunning) {
            ASSERT_EQ(handOvers.size(), 1u);
        } else {
            EXPECT_THAT(handOvers, IsEmpty());
            ASSERT_TRUE(coinObject);
            // After one second the gap has grown by about 5. In the next second the coin can fly
            // 10, enough to reach a thief who stands still.
            EXPECT_GT(glm::distance(coinObject->GetTransform().Position(), ThiefAt()), 4.0f);
            Tick(60);  // the thief stands still now
            ASSERT_EQ(handOvers.size(), 1u);
        }
        EXPECT_EQ(handOvers[0].item, "coin");
        EXPECT_LT(handOvers[0].distance, RotableItem::kArrivalDistance);
        EXPECT_FALSE(coinObject);
        // Half a second more shows that the hand-over is not repeated.
        Tick(30);
        EXPECT_EQ(handOvers.size(), 1u);
        EXPECT_EQ(thief->GetAvailableKeys().size(), 0u);
    }
}

// The visitor carries the same tag as the thief here, so the tag alone cannot tell them apart. The
// coin has to hold on to the target it took at the first touch.
TEST_F(PickupsTest, AFlyingCoinKeepsItsThiefWhenAnotherPlayerBodyTouchesIt) {
    Load("Player");
    PutThief({0.4f, 0, 0});
    Tick(2);
    ASSERT_TRUE(coin->collecting);
    // The thief runs off faster than the coin; a second body tagged "Player" crosses the coin's path.
    RunThief({15, 0, 0}, 20);
    ASSERT_TRUE(coinObject);
    visitor->GetTransform().SetPosition(coinObject->GetTransform().Position());
    Tick(3);
    ASSERT_TRUE(coin->followTarget.SameAs(&thief->GetGameObject()));
    Tick(90);
    ASSERT_EQ(handOvers.size(), 1u);
    // The distance is measured to the thief, so a coin that had flown to the visitor instead would
    // fail here.
    EXPECT_LT(handOvers[0].distance, RotableItem::kArrivalDistance);
}

TEST_F(PickupsTest, OnlyTheThiefSetsPickupsOff) {
    for (const char* tag : {"Enemy", "MovingBox", "Coin", "Untagged"}) {
        SCOPED_TRACE(tag);
        Load(tag);
        visitor->GetTransform().SetPosition(kCoinAt);
        Tick(3);
        visitor->GetTransform().SetPosition(kChestAt);
        Tick(3);
        EXPECT_FALSE(coin->collecting);
        // An active moveSeq means that the coin is still bobbing, so the touch has not started a
        // flight.
        EXPECT_TRUE(coin->moveSeq.IsActive());
        EXPECT_EQ(ChestSounds(), 0);
        EXPECT_TRUE(chestObject->GetComponent<Animator>()->IsInState("Closed"));
        // Two seconds are longer than the 0.8 s lid and would leave time for a flight, so a
        // delayed reaction would show up too.
        Tick(120);
        EXPECT_THAT(handOvers, IsEmpty());
        EXPECT_TRUE(coinObject);
        EXPECT_TRUE(chestObject);
    }
}

TEST_F(PickupsTest, ACoinSpinsAndBobsUntilTouchedThenOnlyTheSpinGoesOn) {
    Load();
    // Linear half turns of 0.6 s; the bob rises from 0.5 to 1.35 in 0.6 s with out-quad, then back.
    const float midBob = 0.5f + 0.85f * 0.75f;
    struct Sample {
        int frames;  // since the spin and the bob began
        glm::vec3 forward;
        float y;
    };
    // At 18 frames the rise is half over, and out-quad gives 1 - 0.5 * 0.5 = 0.75 of the 0.85
    // height, so y is 1.1375. The same height at 54 frames means that the way down is the rise
    // played backwards, not a fresh out-quad, which would give 0.7125.
    const Sample samples[] = {
        {18, {1, 0, 0}, midBob},
        {36, {0, 0, -1}, 1.35f},
        {54, {-1, 0, 0}, midBob},
        {72, {0, 0, 1}, 0.5f},
    };
    int done = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.frames);
        // Samples count from the start, so only the difference to the previous one is run, 18
        // frames each time.
        Tick(s.frames - done);
        done = s.frames;
        const Transform& t = coinObject->GetTransform();
        EXPECT_NEAR(glm::distance(t.Forward(), s.forward), 0.0f, 1e-3f);
        EXPECT_NEAR(t.Position().y, s.y, 1e-3f);
    }

    // Touched at the bottom of its bob, with the thief running off along the floor faster than the
    // coin flies: it keeps turning and only sinks toward the thief, never rising with the bob again.
    PutThief({0.4f, 0, 0});
    Tick(2);
    ASSERT_TRUE(coin->collecting);
    EXPECT_FALSE(coin->moveSeq.IsActive());
    EXPECT_TRUE(coin->rotateSeq.IsActive());
    const glm::vec3 before = coinObject->GetTransform().Forward();
    float lastY = coinObject->GetTransform().Position().y;
    for (int i = 0; i < 18; ++i) {
        RunThief({15, 0, 0}, 1);
        ASSERT_TRUE(coinObject);
        const float y = coinObject->GetTransform().Position().y;
        EXPECT_LE(y, lastY + 1e-6f);
        lastY = y;
    }
    // 18 frames are a quarter turn, which puts the two unit vectors about 1.41 apart.
    EXPECT_GT(glm::distance(coinObject->GetTransform().Forward(), before), 0.5f);
}

TEST_F(PickupsTest, AChestOpensOnEachTouchButFliesAndIsHandedOverOnce) {
    Load();
    Animator& lid = *chestObject->GetComponent<Animator>();
    // 0.6 from the centre is inside the trigger's half width of 0.75, and the -0.5 puts the feet
    // on the floor.
    const glm::vec3 beside = kChestAt + glm::vec3(0.6f, -0.5f, 0);

    PutThief(beside);
    Tick(2);
    EXPECT_EQ(ChestSounds(), 1);
    EXPECT_TRUE(lid.IsInState("Open"));
    // The thief has to leave and come back for a second touch. Both touches fall within the first
    // 8 frames, about 0.13 s, long before the lid is open.
    PutThief(kAway);
    Tick(3);
    PutThief(beside);
    Tick(3);
    EXPECT_EQ(ChestSounds(), 2);

    // The lid takes 0.8 s; until then the chest stays where it is, whole, and keeps its trigger.
    while (!chest->collecting && lid.StateTime() < 1.0) {
        EXPECT_EQ(chestObject->GetTransform().Position(), kChestAt);
        EXPECT_EQ(chestObject->GetTransform().LocalScale(), glm::vec3(1));
        EXPECT_TRUE(chest->collider->Enabled());
        Tick();
    }
    ASSERT_TRUE(chest->collecting);
    EXPECT_NEAR(lid.StateTime(), 0.8, kFrame);
    EXPECT_FALSE(chest->collider->Enabled());

    Tick(60);
    ASSERT_EQ(handOvers.size(), 1u);
    EXPECT_EQ(handOvers[0].item, "chest");
    EXPECT_LT(handOvers[0].distance, RotableItem::kArrivalDistance);
    EXPECT_FALSE(chestObject);
    EXPECT_EQ(ChestSounds(), 2);
    for (const auto& line : log.Entries()) EXPECT_NE(line.level, DebugLog::Level::Error) << line.text;
}

TEST_F(PickupsTest, AChestShrinksToHalfWhileItFlies) {
    Load();
    // Far enough inside the trigger that the flight outlasts the 0.5 s shrink at 9 per second.
    chestObject->GetComponent<BoxCollider>()->size = glm::vec3(12, 1, 12);
    // Lets the enlarged trigger take effect before the thief is put into it.
    Tick(2);
    PutThief(kChestAt + glm::vec3(5.5f, -0.5f, 0));
    Tick(2);
    while (!chest->collecting) Tick();
    const glm::vec3 start = chestObject->GetTransform().Position();
    // 30 frames are the 0.5 s of the shrink. The chest covers 4.5 of the roughly 5.5 units in that
    // time, so it is half size but has not arrived.
    Tick(30);
    ASSERT_TRUE(chestObject);
    EXPECT_NEAR(chestObject->GetTransform().LocalScale().x, 0.5f, 1e-5f);
    EXPECT_NEAR(glm::distance(chestObject->GetTransform().Position(), start), 9.0f * 0.5f, 0.01f);
    EXPECT_THAT(handOvers, IsEmpty());
    Tick(30);
    EXPECT_EQ(handOvers.size(), 1u);
}

}  // namespace
}  // namespace bw
