#pragma once

#include <glm/vec3.hpp>

#include "engine/navigation/NavMeshWorld.hpp"
#include "engine/object/Behaviour.hpp"

namespace bw {

class NavMeshSystem;

// An upright box (center and size in the object's local space, turned with the object's yaw) that,
// while enabled and carving, is cut out of the navigation mesh, widened by the agents' radius: a
// closed door leaf blocks paths through its doorway. Switching carving off, disabling the component
// or deactivating the object opens the way again within a frame. A carving obstacle that moves is
// re-cut where it now stands. Colliders on or under an obstacle are never baked into the mesh.
class NavMeshObstacle final : public Behaviour {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool carving = false;

    void SetCarving(bool on) { carving = on; }
    bool Carving() const { return carving; }
    // Whether the box is cut out of the mesh right now.
    bool IsCarved() const { return obstacle_ != NavMeshWorld::kNoObstacle; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;
    // Brings the cut in line with the component's state and pose.
    void Sync(NavMeshWorld& world);
    void Release(NavMeshWorld& world);
    // The world was cleared under the obstacle.
    void Forget() {
        obstacle_ = NavMeshWorld::kNoObstacle;
        refused_ = false;
    }

    NavMeshSystem* system_ = nullptr;
    NavMeshWorld::ObstacleId obstacle_ = NavMeshWorld::kNoObstacle;
    glm::vec3 cutCenter_{0.0f};
    glm::vec3 cutHalfExtents_{0.0f};
    float cutYaw_ = 0.0f;
    bool refused_ = false;
};

}  // namespace bw
