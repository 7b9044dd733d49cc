#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/physics/ColliderSet.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "game/guards/EdgeInfo.hpp"
#include "game/guards/ViewCastInfo.hpp"

namespace bw {

class ComponentRegistry;
class EnemyControl;
class GameObject;
class Mesh;
class MeshFilter;
class PlayerControls;

// A guard's sight. Every frame it asks whether the guard sees the thief (a ray test, nothing else)
// and, after everything has moved, rebuilds the flat fan that shows where the guard can see, cut
// short by walls. The fan is only a picture: detection never looks at it.
class FieldOfView final : public Behaviour {
public:
    Ref<EnemyControl> enemyControl;      // the guard on this object
    Ref<PlayerControls> playerControls;  // the level's thief
    float viewRadius = 0.0f;             // range of sight and radius of the fan
    float viewAngle = 0.0f;              // full opening of the cone, degrees
    std::int32_t targetMask = 0;         // kept for the scene; nothing reads it
    std::int32_t obstacleMask = 0;       // layers that stop the fan's rays
    std::vector<Ref<GameObject>> visibleTargets;
    float meshResolution = 0.0f;  // rays per degree
    std::int32_t edgeResolveIterations = 0;
    float edgeDstThreshold = 0.0f;
    Ref<MeshFilter> viewMeshFilter;  // on the cone object, at the guard's origin, unrotated
    std::shared_ptr<Mesh> viewMesh;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    // Reports the thief to the guard when it is in the cone, in range, the guard may detect and no
    // wall is in between. Tests in that order, so the ray is cast only when the cheap ones pass.
    void FindPlayer();
    void DrawFieldOfView();
    ViewCastInfo ViewCast(float globalAngle);
    EdgeInfo FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast);
    // The horizontal unit vector at `angleInDegrees` of yaw; a local angle is taken from the guard's
    // own yaw.
    glm::vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

    // Rays of the fan minus one: viewAngle × meshResolution rounded half to even.
    static int StepCount(float viewAngle, float meshResolution);

    static void Register(ComponentRegistry& registry);

private:
    // The box, around the guard's position, of the flat sector its fan sweeps at `yaw`.
    std::pair<glm::vec3, glm::vec3> SectorBounds(float yaw) const;

    // Reused from frame to frame, so that a frame's rays allocate nothing once warmed up. The hits
    // get room up front: the first sight of the thief must not wait on the allocator either.
    static constexpr std::size_t kHitsReserved = 16;
    std::vector<RaycastHit> hits_;
    std::vector<glm::vec3> viewPoints_;
    std::vector<glm::vec3> vertices_;
    std::vector<int> triangles_;
    // The walls within reach of the fan, gathered once per DrawFieldOfView for all its rays.
    ColliderSet obstacles_;
    bool castGathered_ = false;  // ViewCast tests only `obstacles_` (inside DrawFieldOfView)
};

}  // namespace bw
