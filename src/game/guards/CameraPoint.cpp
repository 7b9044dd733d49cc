/*
 * Moves and colours the watched spot of a camera through a cycle of three statuses. While
 * patrolling, the waypoint traveller moves the spot and the trigger callbacks look for a findable
 * thief. FollowTarget then switches the traveller off, alerts the listed guards and lets Update
 * pull the spot after the thief until the time is up. BackToPatrol glides the spot to the
 * remembered position, and the end of that tween makes it blue again, lets it detect and hands it
 * back to the traveller.
 */
#include "game/guards/CameraPoint.hpp"

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/log/DebugLog.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/navigation/WaypointTraveller.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/guards/EnemyControl.hpp"
#include "game/guards/ViewVisual.hpp"
#include "game/level/SceneDirector.hpp"

namespace bw {

namespace {

glm::vec4 ToVec(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

// BackToPatrol is the last status, with value 2, so three names are required; a status added after
// it has to replace it here.
static_assert(CameraPoint::kStatusNames.Names().size() ==
              static_cast<std::size_t>(CameraStatus::BackToPatrol) + 1);

void CameraPoint::Awake() {
    const Engine& engine = GetGameObject().GetEngine();
    sceneDirector = engine.FindObjectOfType<SceneDirector>();
    playerControls = engine.FindObjectOfType<PlayerControls>();
    waypointsTraveler = GetComponent<WaypointTraveller>();
    // Set directly, not tweened, so the spot has its patrol colour from the start.
    if (SpriteRenderer* sprite = spriteRenderer.Get())
        sprite->SetTint(ViewVisual::GetColorByName("blue").ToColor());
    // Checked last: a camera without guards still sweeps and detects, it just alerts nobody.
    if (attentionTargets.empty()) DebugLog::Error("Add Enemies to CameraPoint " + GetGameObject().Name());
}

void CameraPoint::SetStatus(const std::string& newStatus) {
    SetStatus(kStatusNames.Parse(newStatus));
}

// Records and traces the status, nothing more; colour and movement are up to the caller.
void CameraPoint::SetStatus(CameraStatus newStatus) {
    status_ = newStatus;
    TraceHook::Emit("status", [&] {
        return nlohmann::ordered_json{{"object", GetGameObject().Name()},
                                      {"status", std::string(kStatusNames.Name(newStatus))}};
    });
}

void CameraPoint::ChangeColor(const std::string& color) {
    const glm::vec4 end = ToVec(ViewVisual::GetColorByName(color).ToColor());
    SpriteRenderer* sprite = spriteRenderer.Get();
    if (sprite == nullptr) return;
    // The pattern changes at once, while the tint takes kColorTime to get there.
    sprite->pattern = ViewVisual::PatternByName(color);
    // The tween may outlive the sprite, so both callbacks look it up through a Ref and do nothing
    // harmful once it is gone.
    Ref<SpriteRenderer> target(sprite);
    GetGameObject().GetEngine().Tweens().To(
        [target] {
            const SpriteRenderer* s = target.Get();
            return s != nullptr ? ToVec(s->Tint()) : glm::vec4(0.0f);
        },
        [target](const glm::vec4& v) {
            if (SpriteRenderer* s = target.Get()) s->SetTint(Color(v.r, v.g, v.b, v.a));
        },
        end, kColorTime, Ref<Object>(&sprite->GetGameObject()));
}

void CameraPoint::OnTriggerEnter(Collider& other) {
    Detect(other);
}

// Staying counts as well as entering: a thief who came in while he could not be found, or while
// the spot was gliding back, is caught as soon as that ends.
void CameraPoint::OnTriggerStay(Collider& other) {
    Detect(other);
}

void CameraPoint::Detect(Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    if (status_ != CameraStatus::Patrol) return;
    const PlayerControls* player = playerControls.Get();
    if (player == nullptr || !player->CanFind(true)) return;
    FollowTarget(other.GetGameObject());
}

void CameraPoint::FollowTarget(GameObject& toFollow) {
    SceneDirector* director = sceneDirector.Get();
    if (director == nullptr || director->levelFinished) return;
    // Called while AlarmStatus() is still false for this camera; the next line makes it true.
    director->AlarmCounter();
    SetStatus(CameraStatus::FollowPlayer);
    ChangeColor("red");
    objectToFollow = &toFollow;
    // Taken before Update starts moving the spot, since BackToPatrol returns to this point on the
    // path.
    lastPatrolPosition = GetTransform().Position();
    // Otherwise the traveller and Update would both move the spot.
    if (WaypointTraveller* traveller = waypointsTraveler.Get()) traveller->SetEnabled(false);
    endFollowAt = Time() + followTime;
    TraceHook::Emit("camera_alert", [&] {
        return nlohmann::ordered_json{{"object", GetGameObject().Name()},
                                      {"guards", attentionTargets.size()}};
    });
    // The camera is already following at this point, so a missing player only means that no guard
    // is alerted.
    PlayerControls* player = playerControls.Get();
    if (player == nullptr) return;
    // Each guard decides for itself whether it reacts.
    for (const Ref<EnemyControl>& guard : attentionTargets)
        if (EnemyControl* g = guard.Get()) g->FoundTarget(*player, false);
}

void CameraPoint::Update() {
    if (status_ != CameraStatus::FollowPlayer) return;
    if (Time() > endFollowAt) {
        BackToPatrol();
        return;
    }
    const GameObject* target = objectToFollow.Get();
    // With the target gone the spot stands still until the follow time runs out.
    if (target == nullptr) return;
    Transform& self = GetTransform();
    const glm::vec3 here = self.Position();
    const glm::vec3 offset = target->GetTransform().Position() - here;
    const float distance = glm::length(offset);
    const float step = followSpeed * static_cast<float>(DeltaTime());
    // Covers at most one step: at 3.3 units per second and a frame of 0.02 s that is 0.066. A
    // nearer target is reached exactly instead of being overshot, and a distance of zero never
    // gets to the division.
    self.SetPosition(distance <= step || distance == 0.0f ? here + offset : here + offset / distance * step);
}

// During the glide the status is neither patrol nor follow, so the spot detects nobody and no
// longer counts as an alarm.
void CameraPoint::BackToPatrol() {
    SetStatus(CameraStatus::BackToPatrol);
    ChangeColor("yellow");
    // Dividing by the speed keeps the pace the same for any distance: 6.6 units take 2 s.
    const float distance = glm::distance(GetTransform().Position(), lastPatrolPosition);
    TransformTweens::Move(GetGameObject().GetEngine().Tweens(), GetTransform(), lastPatrolPosition,
                          distance / followSpeed)
        .OnComplete([this] {
            SetStatus(CameraStatus::Patrol);
            ChangeColor("blue");
            if (WaypointTraveller* traveller = waypointsTraveler.Get()) traveller->SetEnabled(true);
        });
}

// A spot that is already gliding back is left alone, so no second tween is started.
void CameraPoint::StopAggro() {
    if (AlarmStatus()) BackToPatrol();
}

void CameraPoint::Register(ComponentRegistry& registry) {
    if (registry.Contains("CameraPoint")) return;
    registry.Register<CameraPoint>("CameraPoint")
        .Field("spriteRenderer", &CameraPoint::spriteRenderer)
        .Field("viewVisual", &CameraPoint::viewVisual)
        .Field("attentionTargets", &CameraPoint::attentionTargets)
        .Operation("StopAggro", &CameraPoint::StopAggro)
        .Operation("BackToPatrol", &CameraPoint::BackToPatrol);
}

}  // namespace bw
