/*
 * Drives the thief from the joystick and keeps the state that the rest of the level asks about.
 * Update reads the stick each frame and sets velocity, facing and animation, while canMove decides
 * whether the stick moves the body and status decides whether detectors may see it. A hiding box
 * starts JumpIntoBox, whose tweens end in HideInBox; the next stick movement then makes Update
 * call JumpOutOfBox, which gives control back on landing. Pickups, keys, fights and the alarm come
 * in as calls from other objects or by registered name.
 */
#include "game/actors/PlayerControls.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/Euler.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/FixedJoystick.hpp"
#include "engine/util/Random.hpp"
#include "game/actors/HideBox.hpp"
#include "game/actors/HideBoxZone.hpp"
#include "game/actors/HideSkin.hpp"
#include "game/guards/SmileController.hpp"
#include "game/level/MainCanvas.hpp"
#include "game/level/SceneDirector.hpp"

namespace bw {

// Ties the name table to the enum: Immortal is 5, so there must be 6 names. This counts correctly
// only while Immortal stays the last status.
static_assert(PlayerControls::kStatusNames.Names().size() ==
              static_cast<std::size_t>(PlayerStatus::Immortal) + 1);

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kStepPitch = 0.7f;
constexpr float kStepPitchSpread = 0.3f;
constexpr float kCoinPitchDrift = 0.1f;

void PlaySound(const Ref<AudioSource>& sound) {
    if (AudioSource* source = sound.Get()) source->Play();
}

// Gives the fallback when the zone is unset or gone, so that a jump still has a target.
glm::vec3 PositionOf(const Ref<HideBoxZone>& zone, const glm::vec3& fallback) {
    const HideBoxZone* z = zone.Get();
    return z != nullptr ? z->GetTransform().Position() : fallback;
}

}  // namespace

// The director and joystick are searched for in the scene, the rest on this object. A search may
// find nothing, so later code checks each reference before using it.
void PlayerControls::Awake() {
    const Engine& engine = GetGameObject().GetEngine();
    sceneDirector = engine.FindObjectOfType<SceneDirector>();
    joystick = engine.FindObjectOfType<FixedJoystick>();
    characterAnimator = GetComponent<Animator>();
    rb = GetComponent<Rigidbody>();
    hideSkin = GetComponent<HideSkin>();
}

void PlayerControls::Update() {
    const FixedJoystick* stick = joystick.Get();
    float h = stick != nullptr ? stick->Horizontal() : 0.0f;
    moving = std::fabs(h) > kMoveThreshold;
    // One axis beyond the threshold is enough: h = 0.03 with v = 0.2 counts as moving, so the
    // vertical axis matters only when the horizontal one is too small.
    if (!moving) {
        const float v = stick != nullptr ? stick->Vertical() : 0.0f;
        moving = std::fabs(v) > kMoveThreshold;
    }

    if (!firstMove && moving) {
        firstMove = true;
        if (MainCanvas* canvas = Canvas()) canvas->HidePrompt();
    }

    Rigidbody* body = rb.Get();
    // A missing joystick reads as 0 and leaves moving false, so stick cannot be null inside this
    // branch.
    if (moving && canMove) {
        h = stick->Horizontal();
        const float v = stick->Vertical();
        const glm::vec3 direction(h * moveSpeed, 0.0f, v * moveSpeed);
        // Full speed whatever the size of the deflection; a zero speed would make no direction.
        const float length = glm::length(direction);
        // With moveSpeed 5, a stick at (0.3, 0.4) gives direction (1.5, 0, 2) of length 2.5 and a
        // velocity of (3, 0, 4), which is 5 long.
        const glm::vec3 velocity = length > 0.0f ? direction / length * moveSpeed : glm::vec3(0.0f);
        if (body != nullptr) body->SetVelocity(velocity);
        SetAnimationBool("run", true);
        SetAnimationBool("idle", false);
        // Joystick up faces +Z, right faces +X; the thief turns at once.
        const float yaw = std::atan2(-v, h) * kRadiansToDegrees + 90.0f;
        // Stick up (h 0, v 1) gives -90 + 90 = 0 degrees; stick right (h 1, v 0) gives 0 + 90 = 90
        // degrees.
        Quaternion_Rotate_To = EulerToQuat(glm::vec3(0.0f, yaw, 0.0f));
        if (body != nullptr) body->GetTransform().SetRotation(Quaternion_Rotate_To);
    } else {
        // Also taken when the stick is tilted but canMove is false, so during jumps and fights the
        // body's own velocity is cleared every frame.
        SetAnimationBool("run", false);
        if (body != nullptr) body->SetVelocity(glm::vec3(0.0f));
    }

    // Depends on the stick alone: while it is tilted and canMove is false, run is cleared but idle
    // keeps its last value.
    if (!moving) SetAnimationBool("idle", true);

    // JumpOutOfBox changes the status at once, so the next frame does not start a second jump
    // while the stick is still held.
    if (status == PlayerStatus::HideInBox && moving) JumpOutOfBox();

    if (alarmPlaying && alarmSoundStopAt > 0 && Time() > alarmSoundStopAt) StopAlarm();
}

void PlayerControls::SetStatus(const std::string& newStatus) {
    SetStatus(kStatusNames.Parse(newStatus));
}

void PlayerControls::SetStatus(PlayerStatus newStatus) {
    status = newStatus;
    TraceHook::Emit("status", [&] {
        return nlohmann::ordered_json{{"object", GetGameObject().Name()},
                                      {"status", std::string(kStatusNames.Name(newStatus))}};
    });
}

// The remaining statuses, jumping in, hiding, fight and immortal, hide the thief from both kinds
// of detector.
bool PlayerControls::CanFind(bool withOutJump) const {
    if (status == PlayerStatus::Move) return true;
    if (status == PlayerStatus::BoxJumpOut) return withOutJump;
    return false;
}

// The status changes before the tween starts, so the thief is out of sight from the first moment
// of the jump. It becomes HideInBox after 0.85 + 0.3 = 1.15 s; the stick has no effect until then,
// but one still held at that point makes Update jump straight out again.
void PlayerControls::JumpIntoBox(HideBox& box) {
    hideBox = box;
    SetStatus(PlayerStatus::BoxJumpIn);
    canMove = false;
    if (ParticleEffect* marker = box.enterParticle.Get()) marker->Stop();
    // The prompt tells the player how to get out again; the jump out hides it.
    if (MainCanvas* canvas = Canvas()) canvas->ShowPrompt();
    PlaySound(jumpSound);

    TweenManager& tweens = GetGameObject().GetEngine().Tweens();
    Transform& self = GetTransform();
    const glm::vec3 boxPosition = box.GetTransform().Position();
    const glm::vec3 zonePosition = PositionOf(box.hideBoxZone, boxPosition);
    const Ref<AudioSource> landing = jumpFinishSound;
    Sequence jump = tweens.CreateSequence(&GetGameObject());
    jump.Append(
        TransformTweens::Jump(tweens, self, boxPosition, kJumpInHeight, 1, kJumpInTime).OnComplete([landing] {
            PlaySound(landing);
        }));
    // Appended after the jump, so the thief turns toward the zone only once it has landed.
    jump.Append(TransformTweens::LookAt(tweens, self, zonePosition, kLookAtZoneTime));
    jump.OnComplete([this] { SetStatus(PlayerStatus::HideInBox); });
}

void PlayerControls::JumpOutOfBox() {
    SetStatus(PlayerStatus::BoxJumpOut);
    if (MainCanvas* canvas = Canvas()) canvas->HidePrompt();
    PlaySound(jumpOutStartSound);
    const HideBox* box = hideBox.Get();
    const glm::vec3 here = GetTransform().Position();
    // Lands on the zone beside the box; with the box or its zone gone, the thief jumps on the spot
    // and still regains control.
    const glm::vec3 target = box != nullptr ? PositionOf(box->hideBoxZone, here) : here;
    TweenManager& tweens = GetGameObject().GetEngine().Tweens();
    // Movement stays off until landing. Status and canMove are restored before the box is told, so
    // whatever Exited does finds the thief already free.
    TransformTweens::Jump(tweens, GetTransform(), target, kJumpOutHeight, 1, kJumpOutTime).OnComplete([this] {
        SetStatus(PlayerStatus::Move);
        canMove = true;
        if (HideBox* landedFrom = hideBox.Get()) landedFrom->Exited();
    });
}

// Coins and chests go to the director; any other name is taken to be a key and stored.
void PlayerControls::PickUpItem(const std::string& item) {
    if (item == "coin" || item == "chest") {
        if (item == "coin") {
            // The offsets add up from coin to coin over the level.
            if (AudioSource* coin = coinPickUpSound.Get()) {
                coin->SetPitch(coin->Pitch() + Random::Global().Range(-kCoinPitchDrift, kCoinPitchDrift));
                coin->Play();
            }
        } else {
            PlaySound(chestPickUpSound);
        }
        if (SceneDirector* director = sceneDirector.Get()) director->PickUpItem(item);
    } else {
        PlaySound(keyPickUpSound);
        keysInventory.push_back(item);
    }
    if (ParticleEffect* particle = pickupParticle.Get()) particle->Play();
    TraceHook::Emit("pickup", [&] {
        return nlohmann::ordered_json{{"item", item}, {"keys", keysInventory.size()}};
    });
    // Raised last, so listeners already find a new key in keysInventory.
    ItemPickedUp.Raise(item);
}

// Takes away one copy: two keys of the same name leave one behind.
void PlayerControls::UseKey(const std::string& key) {
    if (auto it = std::find(keysInventory.begin(), keysInventory.end(), key); it != keysInventory.end())
        keysInventory.erase(it);
    KeyUsed.Raise(key);
}

// Leaves status as it is, so CanFind answers as before the fight; only movement and the visible
// skin change. StopFight undoes both.
void PlayerControls::Fight() {
    canMove = false;
    if (HideSkin* skin = hideSkin.Get()) skin->ChangeVisibility(false);
}

void PlayerControls::StopFight() {
    canMove = true;
    if (HideSkin* skin = hideSkin.Get()) skin->ChangeVisibility(true);
}

void PlayerControls::PlayAlarm(float /*playTime*/) {
    if (alarmPlaying) return;
    alarmPlaying = true;
    // An alarm started at 10 s is stopped by the first Update after 13.5 s.
    alarmSoundStopAt = Time() + kAlarmDuration;
    PlaySound(alertSound);
    DebugLog::Log("PLAYALARM");
}

void PlayerControls::StopAlarm() {
    if (!alarmPlaying) return;
    alarmPlaying = false;
    if (AudioSource* sound = alertSound.Get()) sound->Stop();
}

void PlayerControls::Step() {
    // Keeps a run animation that plays on after the thief has stopped from making footsteps.
    if (!moving || !canMove) return;
    AudioSource* sound = stepSound.Get();
    if (sound == nullptr) return;
    // Pitch is drawn afresh around 0.7, from 0.4 to 1.0, so unlike the coin sound it does not
    // drift.
    sound->SetPitch(kStepPitch + Random::Global().Range(-kStepPitchSpread, kStepPitchSpread));
    sound->Play();
}

// Clears the listed flags except the named one, which is not switched on; a name outside the list
// clears all four.
void PlayerControls::ResetAllAnimationsWithout(const std::string& without) {
    for (const char* name : {"idle", "interact", "run", "walk"})
        if (without != name) SetAnimationBool(name, false);
}

MainCanvas* PlayerControls::Canvas() const {
    const SceneDirector* director = sceneDirector.Get();
    return director != nullptr ? director->mainCanvas.Get() : nullptr;
}

void PlayerControls::SetAnimationBool(const char* name, bool value) {
    if (Animator* animator = characterAnimator.Get()) animator->SetBool(name, value);
}

void PlayerControls::Register(ComponentRegistry& registry) {
    if (registry.Contains("PlayerControls")) return;
    // SetStatus is overloaded, so its operation spells out the argument type to pick the version
    // that takes a name.
    registry.Register<PlayerControls>("PlayerControls")
        .Field("smileController", &PlayerControls::smileController)
        .Field("pickupParticle", &PlayerControls::pickupParticle)
        .Field("moveSpeed", &PlayerControls::moveSpeed)
        .Range("moveSpeed", 0, 100)
        .Field("coinPickUpSound", &PlayerControls::coinPickUpSound)
        .Field("chestPickUpSound", &PlayerControls::chestPickUpSound)
        .Field("keyPickUpSound", &PlayerControls::keyPickUpSound)
        .Field("jumpSound", &PlayerControls::jumpSound)
        .Field("jumpFinishSound", &PlayerControls::jumpFinishSound)
        .Field("jumpOutStartSound", &PlayerControls::jumpOutStartSound)
        .Field("stepSound", &PlayerControls::stepSound)
        .Field("alertSound", &PlayerControls::alertSound)
        .Operation<PlayerControls, const std::string&>("SetStatus", &PlayerControls::SetStatus)
        .Operation("PickUpItem", &PlayerControls::PickUpItem)
        .Operation("UseKey", &PlayerControls::UseKey)
        .Operation("Fight", &PlayerControls::Fight)
        .Operation("StopFight", &PlayerControls::StopFight)
        .Operation("DisableMoving", &PlayerControls::DisableMoving)
        .Operation("EnableMoving", &PlayerControls::EnableMoving)
        .Operation("PlayAlarm", &PlayerControls::PlayAlarm)
        .Operation("StopAlarm", &PlayerControls::StopAlarm)
        .Operation("Step", &PlayerControls::Step)
        .Operation("ResetAllAnimationsWithout", &PlayerControls::ResetAllAnimationsWithout);
}

}  // namespace bw
