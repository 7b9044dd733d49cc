#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/util/EnumNames.hpp"

namespace bw {

class ComponentRegistry;
class EnemyControl;
class GameObject;
class PlayerControls;
class SceneDirector;
class SpriteRenderer;
class ViewVisual;
class WaypointTraveller;

// A camera's statuses, in the order of their names below.
enum class CameraStatus { Patrol, FollowPlayer, BackToPatrol };

// The watched spot of a security camera: a floor marker with a trigger volume that sweeps along its
// waypoint path. A findable thief inside it turns it red; it then follows the thief for five seconds,
// alerts the guards listed on it, and glides back to where it left its path. While it follows it is
// the camera's alarm, which the level director counts and can call off.
class CameraPoint final : public Behaviour {
public:
    static constexpr EnumNames<CameraStatus, 3> kStatusNames{{"patrol", "followPlayer", "backToPatrol"}};
    static constexpr double kColorTime = 0.3;

    Ref<SpriteRenderer> spriteRenderer;  // scene: the coloured spot
    Ref<ViewVisual> viewVisual;          // scene; not used
    float followTime = 5.0f;
    double endFollowAt = 0;
    glm::vec3 lastPatrolPosition{0.0f};
    Ref<GameObject> objectToFollow;
    Ref<WaypointTraveller> waypointsTraveler;
    float followSpeed = 3.3f;
    std::vector<Ref<EnemyControl>> attentionTargets;  // scene: must not be empty
    Ref<PlayerControls> playerControls;
    Ref<SceneDirector> sceneDirector;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

    // Tweens the spot's colour to a colour of ViewVisual's table in 0.3 s.
    void ChangeColor(const std::string& color);
    bool AlarmStatus() const { return status_ == CameraStatus::FollowPlayer; }
    void StopAggro();

    // "patrol", "followPlayer" or "backToPatrol"; another name is an invalid-argument error.
    void SetStatus(const std::string& newStatus);
    void SetStatus(CameraStatus newStatus);
    std::string_view GetStatus() const { return kStatusNames.Name(status_); }
    std::string_view Status() const { return GetStatus(); }
    void FollowTarget(GameObject& toFollow);
    void BackToPatrol();

    static void Register(ComponentRegistry& registry);

private:
    void Detect(Collider& other);

    CameraStatus status_ = CameraStatus::Patrol;
};

}  // namespace bw
