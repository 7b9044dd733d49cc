/*
 * Checks how the thief moves, changes status, carries items, makes sounds and uses a hiding box,
 * all in one reduced level. SetUp loads that level, gives the thief an animator controller and
 * keeps plain pointers to the actors, which stay usable because a test does not load another
 * scene. Tests set the gamepad stick, advance the engine by whole frames and then read the thief,
 * the box, its zone and the HUD. Stick input counts from the following frame, so expected frame
 * counts depend on the order of Stick and Tick.
 */
#include "game/actors/PlayerControls.hpp"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/EngineComponents.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioOutput.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/LogCapture.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "engine/ui/Image.hpp"
#include "engine/util/Random.hpp"
#include "game/GameStateTest.hpp"
#include "game/actors/ActorComponents.hpp"
#include "game/actors/HideBox.hpp"
#include "game/actors/HideBoxZone.hpp"
#include "game/core/Config.hpp"
#include "game/guards/LaserStand.hpp"
#include "game/guards/SmileController.hpp"
#include "game/level/MainCanvas.hpp"
#include "game/level/SceneDirector.hpp"
#include "game/progress/PlayerStats.hpp"

namespace bw {
namespace {

using testing::ElementsAre;

// A level reduced to what the thief touches: the director and HUD, a joystick with no dead zone, the
// thief (no gravity, so that only its own velocity moves it), and a hiding box at z = 6 whose zone
// (1 × 2 × 1 trigger) stands at z = 4.
const char* const kLevel = R"({
  "name": "hideout",
  "objects": [
    { "id": "director", "components": [ { "type": "SceneDirector" } ] },
    { "id": "canvas", "components": [
        { "type": "RectTransform" }, { "type": "Canvas" },
        { "type": "MainCanvas", "chestsText": "@chests:Text", "coinsText": "@coins:Text",
          "infinity": "@infinity:Image", "finger": "@finger:Image" } ] },
    { "id": "chests", "parent": "@canvas", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
    { "id": "coins", "parent": "@canvas", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
    { "id": "infinity", "parent": "@canvas", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
    { "id": "finger", "parent": "@canvas", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
    { "id": "stick", "parent": "@canvas", "components": [
        { "type": "RectTransform", "sizeDelta": [300, 300] }, { "type": "Image" },
        { "type": "FixedJoystick", "deadZone": 0 } ] },
    { "id": "player", "tag": "Player", "layer": 8, "components": [
        { "type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0] },
        { "type": "Rigidbody", "useGravity": false, "freezeRotation": true },
        { "type": "Animator" },
        { "type": "HideSkin", "skinsToHide": ["@body", "@head"] },
        { "type": "PlayerControls", "moveSpeed": 4, "smileController": "@bubble:SmileController",
          "pickupParticle": "@sparkle:ParticleEffect",
          "coinPickUpSound": "@coinSound:AudioSource", "chestPickUpSound": "@chestSound:AudioSource",
          "keyPickUpSound": "@keySound:AudioSource", "jumpSound": "@jumpSound:AudioSource",
          "jumpFinishSound": "@landSound:AudioSource", "jumpOutStartSound": "@jumpOutSound:AudioSource",
          "stepSound": "@stepSound:AudioSource", "alertSound": "@alertSound:AudioSource" } ] },
    { "id": "body", "parent": "@player" },
    { "id": "head", "parent": "@player" },
    { "id": "sparkle", "parent": "@player", "components": [ { "type": "ParticleEffect" } ] },
    { "id": "bubble", "parent": "@player", "position": [0, 2.5, 0], "components": [
        { "type": "SmileController", "pictures": [ { "name": "alarm", "image": "@alarmPicture" } ] } ] },
    { "id": "alarmPicture", "parent": "@bubble", "active": false },
    { "id": "coinSound", "parent": "@player", "components": [ { "type": "AudioSource", "clip": "tone" } ] },
    { "id": "chestSound", "parent": "@player", "components": [ { "type": "AudioSource", "clip": "tone" } ] },
    { "id": "keySound", "parent": "@player", "components": [ { "type": "AudioSource", "clip": "tone" } ] },
    { "id": "jumpSound", "parent": "@player", "components": [ { "type": "AudioSource", "clip": "tone" } ] },
    { "id": "landSound", "parent": "@player", "components": [ { "type": "AudioSource", "clip": "tone" } ] },
    { "id": "jumpOutSound", "parent": "@player", "components": [ { "type": "AudioSource", "clip": "tone" } ] },
    { "id": "stepSound", "parent": "@player", "components": [ { "type": "AudioSource", "clip": "tone" } ] },
    { "id": "alertSound", "parent": "@player", "components": [
        { "type": "AudioSource", "clip": "tone", "loop": true } ] },
    { "id": "box", "position": [0, 0, 6], "components": [
        { "type": "HideBox", "hideBoxZone": "@zone:HideBoxZone", "enterParticle": "@marker:ParticleEffect",
          "exitSlam": "#slam" } ] },
    { "id": "marker", "parent": "@box", "components": [
        { "type": "ParticleEffect", "loop": true, "playOnAwake": true } ] },
    { "id": "zone", "position": [0, 0, 4], "layer": 12, "components": [
        { "type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1], "center": [0, 1, 0] },
        { "type": "HideBoxZone", "hideBox": "@box:HideBox" } ] }
  ]
})";

// Answers the "#slam" reference in the box's exitSlam. The object's name has a capital letter, and
// that is the spelling the jump-out test searches for.
const char* const kSlam = R"({ "name": "slam", "objects": [ { "id": "slam", "name": "Slam" } ] })";

// There is one state and no transitions, so the tests read the boolean parameters that the thief
// sets and not the state. "idle" starts out true.
const char* const kThiefAnimator = R"({
  "parameters": { "idle": true, "interact": false, "run": false, "walk": false },
  "states": [ { "name": "Idle", "length": 1, "loop": true } ]
})";

// Durations become frame counts at this step: the 1.15 s jump in is 69 frames and the 1 s jump out
// is 60.
constexpr double kFrame = 1.0 / 60.0;
// Has to equal the moveSpeed given to PlayerControls in kLevel.
constexpr float kSpeed = 4.0f;

class PlayerControlsTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        // The generator is shared by the whole process. A fixed seed makes random choices repeat
        // from run to run, and TearDown puts the default seed back.
        Random::Global().Seed(99);
        // kLevel names its components by type, so the types are registered before the scene is
        // parsed and loaded.
        ComponentRegistry& registry = ComponentRegistry::Global();
        RegisterEngineComponents(registry);
        RegisterActorComponents(registry);
        SceneDirector::Register(registry);
        MainCanvas::Register(registry);
        LaserStand::Register(registry);

        InstallEngineSystems(engine);
        AudioSystem& audio = AudioSystem::Of(engine);
        audio.UseOutput(std::make_unique<NullAudioOutput>());
        audio.AddClip(AudioClip("tone", 1000, std::vector<std::int16_t>(500, 1000)));  // 0.5 s
        // With no dead zone here or on the joystick, deflections as small as 0.05 reach the thief,
        // and the threshold being tested is the thief's own.
        Input::Of(engine).SetGamepadDeadZone(0.0f);

        // Stands in for template files: "slam" gets the text above, and another name gets no text
        // at all.
        TemplateLibrary templates([](const std::string& name) {
            return TemplateLibrary::Source{name + ".json",
                                           name == "slam" ? std::optional<std::string>(kSlam) : std::nullopt};
        });
        engine.LoadScene(SceneFile::Parse(kLevel, "hideout.json", templates));
        engine.FinishFrame();

        player = engine.FindObjectOfType<PlayerControls>();
        ASSERT_NE(player, nullptr);
        // The Animator in kLevel has no controller, so it is supplied here, before the first frame
        // in which the thief sets its parameters.
        player->characterAnimator->SetController(std::make_shared<const AnimatorController>(
            AnimatorController::Parse(nlohmann::ordered_json::parse(kThiefAnimator), "thief.json")));
        director = engine.FindObjectOfType<SceneDirector>();
        box = engine.FindObjectOfType<HideBox>();
        zone = engine.FindObjectOfType<HideBoxZone>();
        canvas = engine.FindObjectOfType<MainCanvas>();
        Tick();  // Start: the director finds the HUD and the thief
    }
    void TearDown() override {
        // Without this, later tests in the same process would go on with the sequence seeded in
        // SetUp.
        Random::Global().Seed(Random::kDefaultSeed);
        GameStateTest::TearDown();
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }
    // Takes effect from the next frame on.
    void Stick(float h, float v) { Input::Of(engine).SetGamepadStick({h, v}); }
    glm::vec3 Position() const { return player->GetTransform().Position(); }
    glm::vec3 Velocity() const { return player->rb->Velocity(); }
    bool Anim(const char* name) const { return player->characterAnimator->GetBool(name); }
    // The name must belong to an object in the scene that has an AudioSource, since neither lookup
    // is checked. A clip without loop lasts 0.5 s, so this has to be asked soon after the sound
    // starts.
    bool Playing(const char* sound) { return Find(sound)->GetComponent<AudioSource>()->IsPlaying(); }
    // The finger picture stands for the whole prompt.
    bool PromptShown() const { return canvas->finger->GetGameObject().ActiveSelf(); }
    // Returns the first match in scene order, or null. Objects already asked to be destroyed can
    // still be in the list and are skipped. Most objects in kLevel have only an id, which serves
    // as their name here.
    GameObject* Find(const char* name) {
        for (const auto& o : engine.ActiveScene().Objects())
            if (o->Name() == name && !o->IsDestroyRequested()) return o.get();
        return nullptr;
    }
    // Compares each axis on its own, so the tolerance is not a limit on the distance between the
    // two points.
    static void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }

    Engine engine;
    // Not owned: these point into the scene held by the engine and are filled in by SetUp.
    PlayerControls* player = nullptr;
    SceneDirector* director = nullptr;
    HideBox* box = nullptr;
    HideBoxZone* zone = nullptr;
    MainCanvas* canvas = nullptr;
};

// One axis beyond 0.05 is enough, and exactly 0.05 is not: (0.05, 0.05) stands still while (0.05,
// 0.051) moves. The two axes are not added together.
TEST_F(PlayerControlsTest, AnAxisMustGoBeyondTheThresholdToMove) {
    struct Case {
        float h, v;
        bool moves;
    };
    const Case cases[] = {
        {0.05f, 0.05f, false}, {-0.05f, -0.05f, false}, {0.0f, 0.0f, false},
        {0.06f, 0.0f, true},   {0.0f, -0.06f, true},    {0.05f, 0.051f, true},
    };
    for (const Case& c : cases) {
        Stick(1.0f, 0.0f);  // a moving frame first, so that "idle" is off
        Tick();
        ASSERT_FALSE(Anim("idle"));
        Stick(c.h, c.v);
        Tick();
        EXPECT_EQ(player->moving, c.moves) << c.h << ", " << c.v;
        EXPECT_EQ(Anim("idle"), !c.moves) << c.h << ", " << c.v;
        EXPECT_EQ(Anim("run"), c.moves) << c.h << ", " << c.v;
        // There is no speed between zero and full: a deflection of 0.06 already gives 4.
        EXPECT_NEAR(glm::length(Velocity()), c.moves ? kSpeed : 0.0f, 1e-5f) << c.h << ", " << c.v;
    }
}

// The stick gives only a direction. (0.6, 0.6) is 45 degrees and gives about 2.83 on each of x and
// z, which is again a speed of 4.
TEST_F(PlayerControlsTest, AnyDeflectionMovesAtFullSpeedAndTurnsToItAtOnce) {
    struct Case {
        float h, v;
        float yaw;  // degrees, 0 facing +Z, 90 facing +X
    };
    const Case cases[] = {
        {0.1f, 0.0f, 90.0f},   {1.0f, 0.0f, 90.0f}, {0.0f, 0.3f, 0.0f},     {-0.5f, 0.0f, 270.0f},
        {0.0f, -1.0f, 180.0f}, {0.6f, 0.6f, 45.0f}, {-0.2f, -0.2f, 225.0f},
    };
    for (const Case& c : cases) {
        Stick(c.h, c.v);
        Tick();
        const float yaw = glm::radians(c.yaw);
        // Yaw is measured from +Z toward +X, so sine goes to x and cosine to z: 90 degrees gives
        // (1, 0, 0).
        const glm::vec3 facing(std::sin(yaw), 0.0f, std::cos(yaw));
        ExpectNear(Velocity(), facing * kSpeed);
        ExpectNear(player->GetTransform().Forward(), facing);
        ExpectNear(player->Quaternion_Rotate_To * glm::vec3(0, 0, 1), facing);
    }
    // The velocity carries the body: 0.1 to the right covers 4 m in a second.
    Stick(0.1f, 0.0f);
    // One frame lets the new direction replace the last one from the table before the starting
    // point is taken.
    Tick();
    const glm::vec3 from = Position();
    Tick(60);
    // 60 frames at 4 per second are 4 m. The tolerance of 0.02 is well below the 0.067 m of one
    // frame, so a missing frame would be noticed.
    ExpectNear(Position() - from, glm::vec3(kSpeed, 0, 0), 0.02f);
}

TEST_F(PlayerControlsTest, TheFirstMoveHidesThePromptAndLaterMovesLeaveItAlone) {
    ASSERT_TRUE(PromptShown());
    Tick(30);
    EXPECT_TRUE(PromptShown());  // standing still keeps it
    Stick(0.0f, 1.0f);
    // Long enough for the prompt to have gone completely, not just for the hiding to have begun.
    Tick(30);
    EXPECT_TRUE(player->firstMove);
    EXPECT_FALSE(PromptShown());
    // Shown again by hand (as a jump into a box does): walking on does not hide it.
    canvas->ShowPrompt();
    Stick(1.0f, 0.0f);
    Tick(10);
    Stick(0.0f, 0.0f);
    Tick(10);
    Stick(-1.0f, 0.0f);
    Tick(30);
    EXPECT_TRUE(PromptShown());
    // Opacity is checked as well, so a hide that had only started to fade the picture would fail
    // too.
    EXPECT_EQ(canvas->finger->color.a, 1.0f);
}

// Guards and lasers ask separately. "boxJumpOut" is the one status where they differ: guards can
// find the thief, lasers cannot.
TEST_F(PlayerControlsTest, EveryStatusAnswersCanFindAndOthersAreRejected) {
    struct Case {
        const char* status;
        bool seenByGuards;  // CanFind(true)
        bool seenByLasers;  // CanFind(false)
    };
    const Case cases[] = {
        {"move", true, true},        {"boxJumpIn", false, false}, {"hideInBox", false, false},
        {"boxJumpOut", true, false}, {"fight", false, false},     {"immortal", false, false},
    };
    EXPECT_EQ(player->GetStatus(), "move");
    for (const Case& c : cases) {
        player->SetStatus(c.status);
        EXPECT_EQ(player->GetStatus(), c.status);
        EXPECT_EQ(player->CanFind(true), c.seenByGuards) << c.status;
        EXPECT_EQ(player->CanFind(false), c.seenByLasers) << c.status;
    }
    // A status other than the initial "move", so that the checks below can tell a refused change
    // from a reset to the start value.
    player->SetStatus("hideInBox");
    // The match is exact: the empty string and a capital letter are refused like an unknown word.
    for (const char* bad : {"", "Move", "hidden", "dead"}) {
        try {
            player->SetStatus(bad);
            ADD_FAILURE() << "accepted \"" << bad << "\"";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Incorrect Player Status");
        }
        EXPECT_EQ(player->GetStatus(), "hideInBox");
    }
}

TEST_F(PlayerControlsTest, KeysAreCarriedInPickupOrderAndUseKeyAlwaysReports) {
    std::vector<std::string> picked, used;
    player->ItemPickedUp.Add([&](const std::string& item) { picked.push_back(item); });
    player->KeyUsed.Add([&](const std::string& key) { used.push_back(key); });
    auto& sparkle = *player->pickupParticle;

    for (const char* item : {"key_blue", "coin", "key_green", "key_blue"}) player->PickUpItem(item);
    EXPECT_THAT(player->GetAvailableKeys(), ElementsAre("key_blue", "key_green", "key_blue"));
    EXPECT_THAT(picked, ElementsAre("key_blue", "coin", "key_green", "key_blue"));
    // The sparkle plays once for each item, coins included.
    EXPECT_EQ(sparkle.PlayCount(), 4);
    EXPECT_EQ(director->currentCoinsCount, 1);  // coins are the director's, not keys

    // Two blue keys are carried and one use removes only the first of them, leaving the order of
    // the others as it was.
    player->UseKey("key_blue");
    EXPECT_THAT(player->keysInventory, ElementsAre("key_green", "key_blue"));
    // The inventory stays the same, yet KeyUsed is still raised, so a listener cannot take the
    // event as proof that a key was carried.
    player->UseKey("key_yellow");  // not carried
    EXPECT_THAT(player->keysInventory, ElementsAre("key_green", "key_blue"));
    EXPECT_THAT(used, ElementsAre("key_blue", "key_yellow"));
}

// The argument of 6 does not set the length: the sound stops 3.5 s after the call that started it.
// The alert clip loops, so it is the thief that has to end it.
TEST_F(PlayerControlsTest, AlarmPlaysThreeAndAHalfSecondsFromTheFirstCall) {
    LogCapture log;
    // Moves the clock on, so that the stop time is checked against the moment of the call and not
    // against zero.
    Tick(5);
    const double start = engine.GetClock().GameTime();
    player->PlayAlarm(6.0f);
    EXPECT_TRUE(Playing("alertSound"));
    Tick(120);
    player->PlayAlarm(6.0f);  // 2 s later: no extension
    EXPECT_DOUBLE_EQ(player->alarmSoundStopAt, start + 3.5);
    // 120 + 89 = 209 frames. The checks stand one frame before and one frame after 3.5 s, which is
    // frame 210, so rounding at the exact moment cannot decide the result.
    Tick(89);  // t + 3.483
    EXPECT_TRUE(player->alarmPlaying);
    EXPECT_TRUE(Playing("alertSound"));
    Tick(2);  // t + 3.517
    EXPECT_FALSE(player->alarmPlaying);
    EXPECT_FALSE(Playing("alertSound"));
    int lines = 0;
    for (const auto& entry : log.Entries()) lines += entry.text == "PLAYALARM";
    // One log line for two calls shows that the second did not start the alarm again.
    EXPECT_EQ(lines, 1);
}

// The jump in is followed frame by frame: 51 + 17 + 1 = 69 frames, or 1.15 s. The stick is held
// down throughout, which shows that it has no effect until the status is "hideInBox".
TEST_F(PlayerControlsTest, JumpInTakesOnePointOneFiveSecondsAndTheNextDeflectionJumpsOut) {
    const glm::vec3 boxAt = box->GetTransform().Position();
    const glm::vec3 zoneAt = zone->GetTransform().Position();
    // Three units to the side of the box and clear of the zone, so that the direct call to
    // EnterBox below is what starts the jump.
    player->GetTransform().SetPosition({3, 0, 6});
    Tick();
    // The prompt is hidden first, so that seeing it again after EnterBox can only come from the
    // jump.
    canvas->HidePrompt();
    Tick(20);
    ASSERT_FALSE(PromptShown());

    box->EnterBox(*player);
    EXPECT_EQ(player->GetStatus(), "boxJumpIn");
    EXPECT_FALSE(box->canEnter);
    EXPECT_FALSE(player->canMove);
    EXPECT_FALSE(box->enterParticle->IsPlaying());
    EXPECT_TRUE(PromptShown());
    EXPECT_TRUE(Playing("jumpSound"));

    Stick(0.0f, -1.0f);  // held all the way through the jump in
    Tick(51);            // 0.85 s: the hop has landed
    ExpectNear(Position(), boxAt);
    EXPECT_TRUE(Playing("landSound"));
    Tick(17);  // 1.133 s
    EXPECT_EQ(player->GetStatus(), "boxJumpIn");
    EXPECT_FALSE(player->CanFind(true));
    EXPECT_EQ(Velocity(), glm::vec3(0.0f));
    Tick();  // 1.15 s
    EXPECT_EQ(player->GetStatus(), "hideInBox");
    // Inside the box the thief is turned toward the zone it will jump out to, here along -Z.
    ExpectNear(player->GetTransform().Forward(), glm::normalize(zoneAt - boxAt));

    Tick();  // the first frame that sees the status with the stick deflected
    EXPECT_EQ(player->GetStatus(), "boxJumpOut");
    EXPECT_TRUE(player->CanFind(true));
    EXPECT_FALSE(player->CanFind(false));
    EXPECT_TRUE(Playing("jumpOutSound"));
    // Let go during the jump, so that the thief does not walk off on landing and its position can
    // be compared with the zone's.
    Stick(0.0f, 0.0f);
    // With the frame that began the jump this makes 59 frames of flight, one short of the full
    // second.
    Tick(59);
    EXPECT_EQ(player->GetStatus(), "boxJumpOut");
    EXPECT_FALSE(zone->exitTriggerEnabled);
    Tick();  // 1.0 s after the jump out began
    EXPECT_EQ(player->GetStatus(), "move");
    EXPECT_TRUE(player->canMove);
    ExpectNear(Position(), zoneAt);
    EXPECT_TRUE(zone->exitTriggerEnabled);
    EXPECT_FALSE(box->canEnter);  // landing on the zone does not send the thief back in
    EXPECT_FALSE(PromptShown());
    GameObject* slam = Find("Slam");
    ASSERT_NE(slam, nullptr);
    // The effect is placed on the landing spot, 0.2 above the floor.
    ExpectNear(slam->GetTransform().Position(), {zoneAt.x, 0.2f, zoneAt.z});
    ExpectNear(slam->GetTransform().Forward(), {0, 1, 0});  // tipped a quarter turn to face up
}

TEST_F(PlayerControlsTest, TheZoneSendsTheThiefInAndReArmsOnlyOnceTheThiefHasWalkedOut) {
    Stick(0.0f, 1.0f);
    int frames = 0;
    // The zone begins at z = 3.5 and the capsule's radius is 0.35, so contact comes at about z =
    // 3.15, after some 48 frames. The limit of 120 ends the loop if the zone does not react.
    while (player->GetStatus() == "move" && frames < 120) {
        Tick();
        ++frames;
    }
    ASSERT_EQ(player->GetStatus(), "boxJumpIn") << "the thief never reached the zone";
    EXPECT_FALSE(box->canEnter);
    // 69 frames for the jump in, one in which the held stick is noticed, and 60 for the jump out.
    Tick(69 + 1 + 60);  // jump in, then the held stick jumps the thief out onto the zone
    ASSERT_EQ(player->GetStatus(), "move");
    ASSERT_TRUE(zone->exitTriggerEnabled);

    Stick(1.0f, 0.0f);
    // 6 frames are 0.4 m, while the capsule is clear of the zone only beyond 0.5 + 0.35 = 0.85 m.
    // The next 30 frames bring the thief to about 2.4 m.
    Tick(6);  // still inside the zone
    EXPECT_FALSE(box->canEnter);
    Tick(30);  // out to the side
    EXPECT_TRUE(box->canEnter);
    EXPECT_FALSE(zone->exitTriggerEnabled);
    EXPECT_TRUE(box->enterParticle->IsPlaying());

    Stick(-1.0f, 0.0f);
    // Walks 2 m back from about 2.4 m, far enough to cross the edge at 0.85 m, and the re-armed
    // box takes the thief in again.
    Tick(30);
    EXPECT_EQ(player->GetStatus(), "boxJumpIn");
}

TEST_F(PlayerControlsTest, DuringAnAlarmTheZoneRefusesWithAnEmoteUntilTheThiefLeaves) {
    auto& laser = engine.CreateGameObject("laser").AddComponent<LaserStand>();
    laser.alarm = true;
    // Replaces the director's list with this one stand, so its alarm flag alone turns the alarm on
    // and off in this test.
    director->allLaserStands = {Ref<LaserStand>(laser)};
    SmileController& smile = *player->smileController;

    Stick(0.0f, 1.0f);
    // 55 frames carry the thief to about z = 3.7. Contact with the zone lasts from about 3.15 to
    // 4.85.
    Tick(55);  // into the zone
    EXPECT_TRUE(zone->disallowedEnter);
    EXPECT_EQ(smile.currentSmile, "alarm");
    // The box stays open during the refusal: it is the zone that turns the thief away, and it
    // keeps the thief's status at "move".
    EXPECT_TRUE(box->canEnter);
    EXPECT_EQ(player->GetStatus(), "move");
    // 80 frames in all reach about z = 5.3, past the far edge, and leaving clears the refusal.
    Tick(25);  // through it and out again
    EXPECT_FALSE(zone->disallowedEnter);
    // The emote outlasts the refusal a little, so it gets 12 more frames to disappear.
    Tick(12);
    EXPECT_FALSE(smile.currentSmile.has_value());

    laser.alarm = false;
    Stick(0.0f, -1.0f);
    // From about z = 6.1 the thief walks 2 m back and meets the zone at 4.85. With the alarm over,
    // the same zone now sends it in.
    Tick(30);
    EXPECT_EQ(player->GetStatus(), "boxJumpIn");
}

TEST_F(PlayerControlsTest, AFightHidesTheSkinAndHoldsTheThiefWithoutChangingItsStatus) {
    GameObject& body = *Find("body");
    GameObject& head = *Find("head");
    Stick(1.0f, 0.0f);
    Tick();
    // "idle" must be off before the fight, or the later check that it is left alone would prove
    // nothing.
    ASSERT_FALSE(Anim("idle"));

    player->Fight();
    Tick(10);
    EXPECT_FALSE(body.ActiveSelf());
    EXPECT_FALSE(head.ActiveSelf());
    EXPECT_EQ(Velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(Anim("run"));
    EXPECT_FALSE(Anim("idle"));  // deflected but held: "idle" stays as it was
    // Fight does not go through SetStatus, so CanFind goes on answering as it does for "move".
    EXPECT_EQ(player->GetStatus(), "move");

    player->StopFight();
    Tick();
    EXPECT_TRUE(body.ActiveSelf());
    EXPECT_TRUE(head.ActiveSelf());
    // The stick was held right during the whole fight, so one frame after StopFight the thief is
    // back at full speed.
    EXPECT_FLOAT_EQ(glm::length(Velocity()), kSpeed);
}

TEST_F(PlayerControlsTest, FootstepsSoundOnlyWhileWalkingFreely) {
    AudioSource& step = *Find("stepSound")->GetComponent<AudioSource>();
    struct Case {
        float h;
        bool canMove;
        bool sounds;
    };
    const Case cases[] = {{1.0f, true, true}, {0.0f, true, false}, {1.0f, false, false}};
    for (const Case& c : cases) {
        // Ends the 0.5 s clip of the case before, which could otherwise still be playing and count
        // as a footstep.
        step.Stop();
        player->canMove = c.canMove;
        Stick(c.h, 0.0f);
        Tick();
        player->CallOperation("Step");  // as the run animation does at a footfall
        EXPECT_EQ(step.IsPlaying(), c.sounds) << c.h << " " << c.canMove;
        if (c.sounds) {
            // The pitch is checked as a range, from 0.4 to 1, because the test does not depend on
            // one particular value.
            EXPECT_GE(step.Pitch(), 0.4f);
            EXPECT_LE(step.Pitch(), 1.0f);
        }
    }
}

}  // namespace
}  // namespace bw
