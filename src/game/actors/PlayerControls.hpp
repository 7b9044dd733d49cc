#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/events/Event.hpp"
#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/util/EnumNames.hpp"

namespace bw {

class Animator;
class AudioSource;
class ComponentRegistry;
class FixedJoystick;
class HideBox;
class HideSkin;
class MainCanvas;
class ParticleEffect;
class Rigidbody;
class SceneDirector;
class SmileController;

// The thief's statuses, in the order of their names below.
enum class PlayerStatus { Move, BoxJumpIn, HideInBox, BoxJumpOut, Fight, Immortal };

// The thief: turns the on-screen joystick into movement of its body, keeps the player status, answers
// whether detectors can see it, carries the keys of the level, hands coins and chests to the level
// director and plays the jumps into and out of a hiding box. One per level scene.
class PlayerControls final : public Behaviour {
public:
    // The names SetStatus accepts; the code itself only sets the first four.
    static constexpr EnumNames<PlayerStatus, 6> kStatusNames{
        {"move", "boxJumpIn", "hideInBox", "boxJumpOut", "fight", "immortal"}, "Incorrect Player Status"};
    // A joystick axis must go beyond this to count as movement.
    static constexpr float kMoveThreshold = 0.05f;
    static constexpr double kAlarmDuration = 3.5;
    static constexpr float kJumpInHeight = 2.25f;
    static constexpr double kJumpInTime = 0.85;
    static constexpr double kLookAtZoneTime = 0.3;
    static constexpr float kJumpOutHeight = 2.5f;
    static constexpr double kJumpOutTime = 1.0;

    Ref<SmileController> smileController;  // scene
    Ref<ParticleEffect> pickupParticle;    // scene
    float moveSpeed = 5.0f;                // scene, world units per second
    Ref<Animator> characterAnimator;
    bool moving = false;
    glm::quat Quaternion_Rotate_To{1.0f, 0.0f, 0.0f, 0.0f};
    Ref<Rigidbody> rb;
    Ref<FixedJoystick> joystick;
    bool canMove = true;
    Ref<SceneDirector> sceneDirector;
    Ref<HideSkin> hideSkin;
    // Keys carried, in pickup order, duplicates allowed; doors read it directly.
    std::vector<std::string> keysInventory;
    PlayerStatus status = PlayerStatus::Move;
    Ref<HideBox> hideBox;  // the box of the last jump in
    bool firstMove = false;
    bool alarmPlaying = false;
    double alarmSoundStopAt = 0;
    // Scene.
    Ref<AudioSource> coinPickUpSound;
    Ref<AudioSource> chestPickUpSound;
    Ref<AudioSource> keyPickUpSound;
    Ref<AudioSource> jumpSound;
    Ref<AudioSource> jumpFinishSound;
    Ref<AudioSource> jumpOutStartSound;
    Ref<AudioSource> stepSound;
    // The level director stops it directly when a fight starts.
    Ref<AudioSource> alertSound;

    // The item name ("coin", "chest" or a key) of every pickup.
    Event<const std::string&> ItemPickedUp;
    // Every UseKey, also of a key that was not carried.
    Event<const std::string&> KeyUsed;

    void Awake() override;
    void Update() override;

    std::string_view GetStatus() const { return kStatusNames.Name(status); }
    // Throws std::invalid_argument("Incorrect Player Status") for a name outside kStatusNames.
    void SetStatus(const std::string& newStatus);
    void SetStatus(PlayerStatus newStatus);
    // Whether a detector may see the thief now. Guards and cameras pass true, so that the jump out of
    // a box is visible to them; lasers pass false, so that it never trips one.
    bool CanFind(bool withOutJump) const;

    // Called by a hiding box or its zone, which have already taken the box.
    void JumpIntoBox(HideBox& box);
    void PickUpItem(const std::string& item);
    std::vector<std::string>& GetAvailableKeys() { return keysInventory; }
    // Removes the first `key` carried, if any, and raises KeyUsed either way.
    void UseKey(const std::string& key);

    void Fight();
    void StopFight();
    void DisableMoving() { canMove = false; }
    void EnableMoving() { canMove = true; }

    // Plays the alarm for 3.5 s of game time; `playTime` does not change that, and a call while the
    // alarm plays does not extend it.
    void PlayAlarm(float playTime);
    void StopAlarm();
    // A footfall, called by the run animation by name.
    void Step();
    void ResetAllAnimationsWithout(const std::string& without);

    static void Register(ComponentRegistry& registry);

private:
    void JumpOutOfBox();
    MainCanvas* Canvas() const;
    void SetAnimationBool(const char* name, bool value);
};

}  // namespace bw
