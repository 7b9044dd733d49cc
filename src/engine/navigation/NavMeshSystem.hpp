#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/navigation/NavMeshGeometry.hpp"
#include "engine/navigation/NavMeshWorld.hpp"
#include "engine/object/EngineSystem.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class Engine;
class NavMeshAgent;
class NavMeshObstacle;
class Scene;

// The level's navigation: builds a navigation mesh from the scene's floor and static colliders when a
// scene loads, carves the enabled carving NavMeshObstacles out of it, and moves the NavMeshAgents
// over it at the start of every frame (each agent then writes its position in its Update).
//
// The mesh of a level comes from the navigation cache (NavMeshCache) when it holds one built from
// the same geometry and settings.
//
// Baked: every enabled, non-trigger collider on an active object, unless a non-kinematic Rigidbody
// drives it or it belongs to (is on or under) a NavMeshAgent or NavMeshObstacle.
class NavMeshSystem final : public EngineSystem {
public:
    explicit NavMeshSystem(Engine& engine);
    ~NavMeshSystem() override;
    NavMeshSystem(const NavMeshSystem&) = delete;
    NavMeshSystem& operator=(const NavMeshSystem&) = delete;

    static NavMeshSystem& Of(Engine& engine);

    // (Re)builds the mesh from the active scene, or from `scene`, now. Agents and obstacles already
    // present join the new mesh.
    void Build();
    void Build(Scene& scene);
    bool IsBuilt() const { return world_.IsBuilt(); }
    // Whether the built mesh has any walkable polygon.
    bool HasWalkableSurface() const { return walkable_; }
    int PolygonCount() const { return world_.PolygonCount(); }
    // Whether the last build took its mesh from the navigation cache.
    bool FromCache() const { return fromCache_; }

    // The mesh point nearest `point`, if one lies within `maxDistance`.
    std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance) const;
    // The corners of the shortest path (start first); false when there is none. `complete` is set
    // false when `to` cannot be reached and the path ends at the reachable point closest to it.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                       bool* complete = nullptr);

    NavMeshWorld& World() { return world_; }
    const NavMeshWorld& World() const { return world_; }

    void EarlyUpdate() override;
    void SceneLoaded(Scene& scene) override;
    void SceneUnloading(Scene& scene) override;

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);
    void CollectGeometry(const Scene& scene);
    // Builds world_ from geometry_, through the navigation cache when it is on.
    bool BuildWorld(const NavMeshWorld::Settings& settings);
    void ReleaseWorld();
    void WarnIfEmpty();

    Engine& engine_;
    NavMeshWorld world_;
    NavMeshGeometry geometry_;
    std::vector<float> solidVertices_;
    std::vector<int> solidTriangles_;
    std::vector<Ref<NavMeshAgent>> agents_;
    std::vector<Ref<NavMeshObstacle>> obstacles_;
    std::string sceneName_;
    bool walkable_ = false;
    bool emptyWarned_ = false;
    bool fromCache_ = false;
};

}  // namespace bw
