/*
 * Runs a guard as a state machine driven by Update, delayed Invoke calls and tween callbacks. A
 * guard that finds the thief pauses, chases and then either fights or gives up, rests, runs back
 * to where it stood and resumes its path. A guard called by a friend runs to the place where the
 * thief was seen, looks at it and, finding nobody, goes back the same way. On the path the
 * waypoint traveller moves it, off the path the navigation agent does, so the transitions switch
 * one off where the other takes over.
 */
#include "game/guards/EnemyControl.hpp"

#include <glm/geometric.hpp>

#include "engine/animation/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/WaypointTraveller.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/Euler.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/util/Random.hpp"
#include "game/actors/HideSkin.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/core/Config.hpp"
#include "game/guards/FieldOfView.hpp"
#include "game/guards/SmileController.hpp"
#include "game/guards/ViewVisual.hpp"
#include "game/level/SceneDirector.hpp"
#include "game/progress/DailyRewards.hpp"

namespace bw {

namespace {

constexpr float kStepPitch = 0.9f;
constexpr float kStepPitchSpread = 0.25f;
constexpr int kPatrolSmileGapMin = 2;
constexpr int kPatrolSmileGapMax = 14;  // inclusive

void PlaySound(const Ref<AudioSource>& sound) {
    if (AudioSource* source = sound.Get()) source->Play();
}

// The upper bound of Range is excluded, hence the + 1: gaps run from 2 to 14 seconds.
double PatrolSmileGap() {
    return Random::Global().Range(kPatrolSmileGapMin, kPatrolSmileGapMax + 1);
}

}  // namespace

// Ties the name table to the enum through its last status; one added after BackToLastPatrolPoint
// has to take its place here.
static_assert(EnemyControl::kStatusNames.Names().size() ==
              static_cast<std::size_t>(GuardStatus::BackToLastPatrolPoint) + 1);

void EnemyControl::Awake() {
    waypointsTraveler = GetComponent<WaypointTraveller>();
    characterAnimator = GetComponent<Animator>();
    rb = GetComponent<Rigidbody>();
    navigationAgent = GetComponent<NavMeshAgent>();
    sceneDirector = GetGameObject().GetEngine().FindObjectOfType<SceneDirector>();
    hideSkin = GetComponent<HideSkin>();
    fieldOfView = GetComponent<FieldOfView>();
    if (Animator* animator = characterAnimator.Get()) animator->SetBool("idle", true);
    // The guard stands idle until then; Walk gives it its patrol status and sets it moving.
    Invoke(&EnemyControl::Walk, kWalkDelay);
}

void EnemyControl::ChangeStatus(const std::string& newStatus) {
    ChangeStatus(kStatusNames.Parse(newStatus));
}

// Only records and traces the status. Movement, animation, cone and smile are set by the method
// that makes the transition.
void EnemyControl::ChangeStatus(GuardStatus newStatus) {
    status_ = newStatus;
    TraceHook::Emit("status", [&] {
        return nlohmann::ordered_json{{"object", GetGameObject().Name()},
                                      {"status", std::string(kStatusNames.Name(newStatus))}};
    });
}

// A guard that is resting, running back or still turning towards a call for help cannot detect
// anyone; one that is searching can, once the pause in canNextFind has passed.
bool EnemyControl::CanFindPlayer() const {
    return Time() > canNextFind && (StatusIs(GuardStatus::Walk) || StatusIs(GuardStatus::SeekTarget) ||
                                    StatusIs(GuardStatus::SeekRotations));
}

// Searching for a friend's sake is not an alarm. The pause before the chase already is.
bool EnemyControl::AlarmStatus() const {
    return StatusIs(GuardStatus::Follow) || StatusIs(GuardStatus::BeforeFollow) ||
           StatusIs(GuardStatus::Fight);
}

// Uses the caller's own view: the friend must be within its view radius times helpSeekCoeff, with
// no obstacle between the two. Without a FieldOfView nobody can be called.
bool EnemyControl::CanCallForHelp(const EnemyControl& friendGuard) const {
    const FieldOfView* view = fieldOfView.Get();
    if (view == nullptr) return false;
    const glm::vec3 from = GetTransform().Position();
    const glm::vec3 offset = friendGuard.GetTransform().Position() - from;
    const float distance = glm::length(offset);
    if (distance > view->viewRadius * helpSeekCoeff) return false;
    // The ray ends at the friend, so an obstacle behind him does not count.
    auto hit =
        PhysicsWorld::Of(GetGameObject().GetEngine()).Raycast(from, offset, distance, view->obstacleMask);
    return !hit.has_value();
}

// Does nothing unless guard and thief both allow a detection and the level is still running, so
// callers may try repeatedly. CameraPoint passes false for withFriends, so guards alerted by a
// camera do not call others.
void EnemyControl::FoundTarget(PlayerControls& playerControls, bool withFriends) {
    SceneDirector* director = sceneDirector.Get();
    if (!CanFindPlayer() || !playerControls.CanFind(true) || (director != nullptr && director->levelFinished))
        return;
    if (director != nullptr) director->AlarmCounter();  // before this guard counts as alarmed
    // The search turns have to end here, or they would go on rotating the guard against the turn
    // towards the thief below.
    if (StatusIs(GuardStatus::SeekRotations) && rotationSequence.IsActive()) {
        rotationSequence.Pause();
        rotationSequence.Kill(false);
    }
    ChangeStatus(GuardStatus::BeforeFollow);
    // With the default of 5 s, a guard that finds the thief at 20 s cannot do so again until after
    // 25 s. BackToPatrol later replaces this with its own pause.
    canNextFind = Time() + Config::policeCanFindAfterLastFind;
    // Also when the guard was already off its path searching: it comes back here, not to the path.
    lastPatrolPoint = GetTransform().Position();
    lastPatrolRotation = GetTransform().Rotation();
    SetTravelling(false);
    // A copy of where the thief is now: the friends are sent to this place and do not track him
    // from there.
    const glm::vec3 playerPosition = playerControls.GetTransform().Position();
    TurnTo(playerPosition);
    SetAnimation("idle");
    // The chase reads the live position from this object through TargetPosition.
    targetToFollow = &playerControls.GetGameObject();
    ConeColor("red");
    Smile("angry");
    PlaySound(voiceSound);
    TraceHook::Emit("guard_found", [&] {
        return nlohmann::ordered_json{{"object", GetGameObject().Name()}, {"withFriends", withFriends}};
    });

    // Only friends on their normal walk are called, so a guard that is chasing, searching or on
    // its way back is not interrupted.
    if (withFriends && director != nullptr) {
        for (const Ref<EnemyControl>& other : director->allEnemies) {
            EnemyControl* friendGuard = other.Get();
            if (friendGuard == nullptr || friendGuard == this || !friendGuard->StatusIs(GuardStatus::Walk))
                continue;
            if (!CanCallForHelp(*friendGuard)) continue;
            TraceHook::Emit("help_call", [&] {
                return nlohmann::ordered_json{{"object", GetGameObject().Name()},
                                              {"friend", friendGuard->GetGameObject().Name()}};
            });
            friendGuard->HelpFindTarget(playerPosition);
        }
    }
    // The status stays BeforeFollow during this delay, which keeps a second detection from
    // starting the sequence again.
    Invoke(&EnemyControl::CatchTarget, kCatchDelay);
}

// Checks nothing itself; FoundTarget has already picked a walking guard in range.
void EnemyControl::HelpFindTarget(const glm::vec3& targetLastPos) {
    ChangeStatus(GuardStatus::StartSeekTarget);
    lastPatrolPoint = GetTransform().Position();
    lastPatrolRotation = GetTransform().Rotation();
    SetTravelling(false);
    TurnTo(targetLastPos);
    SetAnimation("idle");
    ConeColor("yellow");
    Smile("question");
    Invoke(&EnemyControl::GoHelpFindTarget, kGoHelpDelay);
    // Kept in a field because GoHelpFindTarget runs later and takes no arguments.
    seekTargetLastPos = targetLastPos;
    // Counted from the call, so the delay before the guard sets off uses up part of the search
    // time.
    startSeekStartAt = Time() + seekHelpTime;
}

void EnemyControl::GoHelpFindTarget() {
    // From here on CanFindPlayer() can be true again, so the guard may spot the thief on the way.
    ChangeStatus(GuardStatus::SeekTarget);
    SetAgent(true, &seekTargetLastPos);
    SetTravelling(false);
    SetAnimation("run");
    ConeColor("green");
}

// Update calls this when the guard has come close enough to the place it was sent to. The search
// ends when the turns complete or when startSeekRotateAt passes, whichever is first, and both lead
// to StopFollow.
void EnemyControl::StartSeekRotate() {
    ChangeStatus(GuardStatus::SeekRotations);
    SetAgent(false);
    SetTravelling(false);
    SetAnimation("idle");
    ConeColor("yellow");
    Smile("clenchteech");
    startSeekRotateAt = Time() + seekHelpRotateTime;
    TweenManager& tweens = GetGameObject().GetEngine().Tweens();
    rotationSequence = tweens.CreateSequence(&GetGameObject());
    rotationSequence.Append(
        TransformTweens::LookAt(tweens, GetTransform(), seekTargetLastPos, kSeekTurnTime));
    // Aims at the same point as the first turn, so it holds the guard's gaze there for
    // kSeekHoldTime.
    rotationSequence.Append(
        TransformTweens::LookAt(tweens, GetTransform(), seekTargetLastPos, kSeekHoldTime));
    rotationSequence.OnComplete([this] {
        // The guard may have left the search by the time this runs; without the check it would
        // drop a chase it had just begun.
        if (StatusIs(GuardStatus::SeekRotations)) StopFollow();
    });
}

void EnemyControl::CatchTarget() {
    ChangeStatus(GuardStatus::Follow);
    const glm::vec3 target = TargetPosition();
    SetAgent(true, &target);
    SetAnimation("run");
    // The chase is timed from here, so the delay after the detection does not shorten it.
    lastFollowStartedAt = Time();
    // The thief's alarm is given the same length as the chase may last.
    if (SceneDirector* director = sceneDirector.Get())
        if (PlayerControls* player = director->playerControls.Get()) player->PlayAlarm(followTime);
}

// Leaves the status to the caller: Update sets it to Fight first. The hidden model comes back
// through ShowMeshModel.
void EnemyControl::Fight() {
    SetAgent(false);
    SetTravelling(false);
    ConeColor("transparent");
    HideSmile();
    if (HideSkin* skin = hideSkin.Get()) skin->ChangeVisibility(false);
}

// The common end of a chase that took too long and of a search without result. The guard rests for
// kBackDelay before it heads back.
void EnemyControl::StopFollow() {
    ChangeStatus(GuardStatus::RestBeforeBack);
    SetAgent(false);
    SetTravelling(false);
    SetAnimation("idle");
    ConeColor("transparent");
    Smile("cry");
    Invoke(&EnemyControl::BackToToLastPatrolPoint, kBackDelay);
    PlaySound(backVoiceSound);
}

void EnemyControl::BackToToLastPatrolPoint() {
    ChangeStatus(GuardStatus::BackToLastPatrolPoint);
    // The point stored when the guard left off, which after a detection during a search lies off
    // its path.
    SetAgent(true, &lastPatrolPoint);
    SetTravelling(false);
    SetAnimation("run");
    ConeColor("yellow");
}

void EnemyControl::BackToPatrol() {
    // A guard that chased the thief and gave up has been outwitted, once per chase (the return turn
    // calls this on several frames).
    if (StatusIs(GuardStatus::BackToLastPatrolPoint)) DailyRewards::MonsterKilled();
    // Has to come after the check above, which still needs the old status.
    ChangeStatus(GuardStatus::Walk);
    SetAgent(false);
    SetTravelling(true);
    SetAnimation("walk");
    ConeColor("blue");
    HideSmile();
    // Gives the thief a moment to get away from a guard that has just returned.
    canNextFind = Time() + kFindPauseAfterPatrol;
}

// The first start of the patrol, called after the delay set in Awake. Unlike BackToPatrol it
// counts no outwitted guard, sets no detection pause and plans the first smile.
void EnemyControl::Walk() {
    ChangeStatus(GuardStatus::Walk);
    SetAgent(false);
    SetTravelling(true);
    SetAnimation("walk");
    nextRandomSmile = Time() + PatrolSmileGap();
}

void EnemyControl::ShowMeshModel() {
    if (HideSkin* skin = hideSkin.Get()) skin->ChangeVisibility(true);
}

void EnemyControl::StopAggro() {
    if (AlarmStatus()) BackToToLastPatrolPoint();
}

// Handles one status per frame. Those without a branch, such as BeforeFollow and RestBeforeBack,
// wait for their Invoke.
void EnemyControl::Update() {
    const glm::vec3 here = GetTransform().Position();
    if (StatusIs(GuardStatus::Follow)) {
        if (Time() > lastFollowStartedAt + followTime) {
            StopFollow();
            return;
        }
        const glm::vec3 target = TargetPosition();
        // Renewed on every frame, because the thief keeps moving.
        if (NavMeshAgent* agent = navigationAgent.Get()) agent->SetDestination(target);
        if (glm::distance(target, here) < kFightDistance) {
            // Leaving Follow before the fight starts keeps this branch from starting it again on
            // the next frame.
            ChangeStatus(GuardStatus::Fight);
            Fight();
            SceneDirector* director = sceneDirector.Get();
            PlayerControls* player = director != nullptr ? director->playerControls.Get() : nullptr;
            if (director != nullptr && player != nullptr) {
                TraceHook::Emit("guard_fight", [&] {
                    return nlohmann::ordered_json{{"object", GetGameObject().Name()}};
                });
                director->StartFight(target, *player, this);
            }
        }
    } else if (StatusIs(GuardStatus::BackToLastPatrolPoint)) {
        const NavMeshAgent* agent = navigationAgent.Get();
        // Without an agent the comparison falls back to the stored point and a stopping distance
        // of zero.
        const glm::vec3 destination = agent != nullptr ? agent->Destination() : lastPatrolPoint;
        const float stopping = agent != nullptr ? agent->stoppingDistance : 0.0f;
        // The agent halts at its stopping distance as near as floats allow, which may be a hair
        // beyond it: without the slack the guard could stand there for the rest of the attempt.
        if (glm::distance(destination, here) <= stopping + kArrivalSlack) {
            // The status stays until a turn completes, so a turn starts on every frame of the half
            // second and each of them ends in BackToPatrol.
            TransformTweens::Rotate(GetGameObject().GetEngine().Tweens(), GetTransform(),
                                    QuatToEuler(glm::normalize(lastPatrolRotation)), kReturnTurnTime)
                .OnComplete([this] { BackToPatrol(); });
        }
    } else if (StatusIs(GuardStatus::Walk)) {
        // nextRandomSmile serves two purposes, told apart by the flag: while a smile shows it is
        // the time to hide it, otherwise the time to show the next one.
        if (Time() > nextRandomSmile) {
            if (randomWalkSmileShowing) {
                HideSmile();
                nextRandomSmile = Time() + PatrolSmileGap();
                randomWalkSmileShowing = false;
            } else {
                if (SmileController* smile = smileController.Get()) smile->ShowHappySmile();
                randomWalkSmileShowing = true;
                nextRandomSmile = Time() + kPatrolSmileTime;
            }
        }
    } else if (StatusIs(GuardStatus::SeekTarget)) {
        // Gives up when the place cannot be reached in time, for instance when the way there is
        // too long.
        if (Time() > startSeekStartAt) {
            StopFollow();
            return;
        }
        const FieldOfView* view = fieldOfView.Get();
        const float near = view != nullptr ? view->viewRadius * 0.5f : 0.0f;
        // Half the view radius is near enough: with a radius of 8 the guard stops at less than 4.
        // Without a FieldOfView the limit is 0, which no distance is below, so the search ends by
        // time.
        if (glm::distance(seekTargetLastPos, here) < near) StartSeekRotate();
    } else if (StatusIs(GuardStatus::SeekRotations)) {
        if (Time() > startSeekRotateAt) {
            // Stops the turning before the guard goes to rest.
            rotationSequence.Kill(false);
            StopFollow();
        }
    }
}

// Plays one footstep, and only in the statuses listed in stepStatuses, so a step reported while
// the guard stands makes no sound.
void EnemyControl::Step() {
    for (const GuardStatus walking : stepStatuses) {
        if (!StatusIs(walking)) continue;
        if (AudioSource* sound = stepSound.Get()) {
            // Varies the pitch between 0.65 and 1.15 so that the steps do not all sound alike.
            sound->SetPitch(kStepPitch + Random::Global().Range(-kStepPitchSpread, kStepPitchSpread));
            sound->Play();
        }
        return;
    }
}

// Clears every animation flag but the named one, which is left untouched so that an animation
// already running is not switched off and on again.
void EnemyControl::ResetAllAnimationsWithout(const std::string& without) {
    Animator* animator = characterAnimator.Get();
    if (animator == nullptr) return;
    for (const char* name : {"idle", "interact", "run", "walk"})
        if (without != name) animator->SetBool(name, false);
}

void EnemyControl::SetAnimation(const std::string& name) {
    ResetAllAnimationsWithout(name);
    if (Animator* animator = characterAnimator.Get()) animator->SetBool(name, true);
}

// A null destination leaves the agent's own as it was. Switching off returns early, so speed and
// destination are set only on an agent that is on.
void EnemyControl::SetAgent(bool on, const glm::vec3* destination) {
    NavMeshAgent* agent = navigationAgent.Get();
    if (agent == nullptr) return;
    agent->SetEnabled(on);
    if (!on) return;
    agent->SetSpeed(runSpeed);
    if (destination != nullptr) agent->SetDestination(*destination);
}

void EnemyControl::SetTravelling(bool moving) {
    if (WaypointTraveller* traveller = waypointsTraveler.Get()) traveller->SetMoving(moving);
}

void EnemyControl::ConeColor(const char* name) {
    if (ViewVisual* visual = viewVisual.Get()) visual->ChangeColor(name);
}

void EnemyControl::Smile(const char* name) {
    if (SmileController* smile = smileController.Get()) smile->ShowSmile(name);
}

void EnemyControl::HideSmile() {
    if (SmileController* smile = smileController.Get()) smile->Hide();
}

void EnemyControl::TurnTo(const glm::vec3& point) {
    TransformTweens::LookAt(GetGameObject().GetEngine().Tweens(), GetTransform(), point, kLookAtTime);
}

// Falls back in steps: the object being followed, then the director's player, then the guard's own
// position, so callers get a usable point in each case.
glm::vec3 EnemyControl::TargetPosition() const {
    if (const GameObject* target = targetToFollow.Get()) return target->GetTransform().Position();
    const SceneDirector* director = sceneDirector.Get();
    const PlayerControls* player = director != nullptr ? director->playerControls.Get() : nullptr;
    return player != nullptr ? player->GetTransform().Position() : GetTransform().Position();
}

void EnemyControl::Register(ComponentRegistry& registry) {
    // A second call leaves the existing registration alone.
    if (registry.Contains("EnemyControl")) return;
    registry.Register<EnemyControl>("EnemyControl")
        .Field("followTime", &EnemyControl::followTime)
        .Field("seekingTime", &EnemyControl::seekingTime)
        .Field("helpRadius", &EnemyControl::helpRadius)
        .Field("runSpeed", &EnemyControl::runSpeed)
        .Range("runSpeed", 0, 100)
        .Field("viewVisual", &EnemyControl::viewVisual)
        .Field("smileController", &EnemyControl::smileController)
        .Field("stepSound", &EnemyControl::stepSound)
        .Field("voiceSound", &EnemyControl::voiceSound)
        .Field("backVoiceSound", &EnemyControl::backVoiceSound)
        .Operation("Walk", &EnemyControl::Walk)
        .Operation("CatchTarget", &EnemyControl::CatchTarget)
        .Operation("GoHelpFindTarget", &EnemyControl::GoHelpFindTarget)
        .Operation("BackToToLastPatrolPoint", &EnemyControl::BackToToLastPatrolPoint)
        .Operation("Fight", &EnemyControl::Fight)
        .Operation("StopAggro", &EnemyControl::StopAggro)
        .Operation("ShowMeshModel", &EnemyControl::ShowMeshModel)
        .Operation("Step", &EnemyControl::Step);
}

}  // namespace bw
