#pragma once

#include <array>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/util/EnumNames.hpp"

namespace bw {

class Animator;
class AudioSource;
class ComponentRegistry;
class FieldOfView;
class GameObject;
class HideSkin;
class MeshCollider;
class NavMeshAgent;
class PlayerControls;
class Rigidbody;
class SceneDirector;
class SmileController;
class ViewVisual;
class WaypointTraveller;

// A guard's statuses, in the order of their names below.
enum class GuardStatus {
    Walk,
    Dead,
    Follow,
    BeforeFollow,
    StartSeekTarget,
    SeekRotations,
    SeekTarget,
    Fight,
    Seeking,
    RestBeforeBack,
    BackToLastPatrolPoint,
};

// A guard. It patrols its waypoint path; when its cone, a camera or a laser reports the thief it
// stops, faces the thief, calls walking friends within sight to help, and after a second gives chase
// for `followTime`. Within reach it hands the catch to the level director. A guard that loses the
// thief gives up, runs back to where it left its path and patrols again. Called friends run to the
// thief's last position, look around there and go back the same way.
//
// Follow-up steps are delayed calls of its own operations that are never cancelled, so each one is
// written to do the right thing whatever the guard is doing when it comes due.
class EnemyControl final : public Behaviour {
public:
    static constexpr EnumNames<GuardStatus, 11> kStatusNames{
        {"walk", "dead", "follow", "beforeFollow", "startSeekTarget", "seekRotations", "seekTarget", "fight",
         "seeking", "restBeforeBack", "backToLastPatrolPoint"},
        "Not Allowed STATUS"};
    static constexpr double kWalkDelay = 0.1;
    static constexpr double kCatchDelay = 1.0;
    static constexpr double kGoHelpDelay = 1.0;
    static constexpr double kBackDelay = 1.0;
    static constexpr double kLookAtTime = 0.3;
    static constexpr double kSeekTurnTime = 0.5;
    // How far past the agent's stopping distance still counts as back at the post.
    static constexpr float kArrivalSlack = 0.01f;
    static constexpr double kSeekHoldTime = 2.0;
    static constexpr double kReturnTurnTime = 0.5;
    static constexpr float kFightDistance = 1.0f;
    static constexpr double kPatrolSmileTime = 3.0;
    static constexpr double kFindPauseAfterPatrol = 2.0;

    // Scene.
    float followTime = 0.0f;
    float seekingTime = 0.0f;
    float helpRadius = 0.0f;
    float runSpeed = 0.0f;
    Ref<ViewVisual> viewVisual;
    Ref<SmileController> smileController;
    // Found on the guard's object.
    Ref<WaypointTraveller> waypointsTraveler;
    Ref<Animator> characterAnimator;
    Ref<Rigidbody> rb;
    Ref<MeshCollider> meshCollider;
    Ref<NavMeshAgent> navigationAgent;
    // State.
    double lastFollowStartedAt = 0;
    double lastSeekStartedAt = 0;
    Ref<GameObject> targetToFollow;
    Ref<SceneDirector> sceneDirector;
    Ref<HideSkin> hideSkin;
    glm::vec3 lastPatrolPoint{0.0f};
    glm::quat lastPatrolRotation{1.0f, 0.0f, 0.0f, 0.0f};
    double nextRandomSmile = 0;
    bool randomWalkSmileShowing = false;
    Ref<FieldOfView> fieldOfView;
    glm::vec3 seekTargetLastPos{0.0f};
    float helpSeekCoeff = 1.7f;
    double startSeekStartAt = 0;
    double startSeekRotateAt = 0;
    float seekHelpTime = 10.0f;
    float seekHelpRotateTime = 5.0f;
    Sequence rotationSequence;
    double canNextFind = 0;
    // Scene.
    Ref<AudioSource> stepSound;
    Ref<AudioSource> voiceSound;
    Ref<AudioSource> backVoiceSound;
    const std::array<GuardStatus, 6> stepStatuses{
        GuardStatus::Walk,       GuardStatus::Follow,  GuardStatus::StartSeekTarget,
        GuardStatus::SeekTarget, GuardStatus::Seeking, GuardStatus::BackToLastPatrolPoint};

    void Awake() override;
    void Update() override;

    // Whether detection counts now: the cooldown has passed and the guard patrols or searches.
    bool CanFindPlayer() const;
    // The thief was seen (by the cone with friends, by a camera or laser without). Ignored unless
    // the guard may detect, the thief may be found and the level is still on.
    void FoundTarget(PlayerControls& playerControls, bool withFriends);
    // A friend asks this guard to search `targetLastPos`.
    void HelpFindTarget(const glm::vec3& targetLastPos);
    void CatchTarget();
    void Fight();
    void ShowMeshModel();
    void Walk();
    // Chasing or fighting: "follow", "beforeFollow" or "fight".
    bool AlarmStatus() const;
    // An alarmed guard gives up and heads back to its patrol.
    void StopAggro();
    // The status's name; empty before the first status is set.
    std::string_view GetStatus() const { return status_ ? kStatusNames.Name(*status_) : std::string_view(); }
    std::string_view Status() const { return GetStatus(); }
    bool StatusIs(GuardStatus status) const { return status_ == status; }
    // A footfall, called by the walk and run animations.
    void Step();

    // Throws std::invalid_argument("Not Allowed STATUS") for a name outside the eleven.
    void ChangeStatus(const std::string& newStatus);
    void ChangeStatus(GuardStatus newStatus);
    void BackToToLastPatrolPoint();

    // Whether a walking friend hears this guard's call: within viewRadius × helpSeekCoeff, with no
    // obstacle of the cone's mask between the two.
    bool CanCallForHelp(const EnemyControl& friendGuard) const;

    static void Register(ComponentRegistry& registry);

private:
    void ResetAllAnimationsWithout(const std::string& without);
    void SetAnimation(const std::string& name);
    void StartSeekRotate();
    void GoHelpFindTarget();
    void StopFollow();
    void BackToPatrol();
    void SetAgent(bool on, const glm::vec3* destination = nullptr);
    void SetTravelling(bool moving);
    void ConeColor(const char* name);
    void Smile(const char* name);
    void HideSmile();
    void TurnTo(const glm::vec3& point);
    glm::vec3 TargetPosition() const;

    std::optional<GuardStatus> status_;  // none until the first is set
};

}  // namespace bw
