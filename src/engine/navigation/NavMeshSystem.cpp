/*
 * Gathers a scene's static collider triangles, builds the navigation world from them or from
 * cached layers, and drives agents and obstacles over it frame by frame. Those registered before a
 * build are joined to the world by Build, later ones as they register. Before the world is cleared
 * they are told to drop what they hold of it, since their handles mean nothing in the next one.
 */
#include "engine/navigation/NavMeshSystem.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/log/DebugLog.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavMeshCache.hpp"
#include "engine/navigation/NavMeshObstacle.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace bw {

NavMeshSystem::NavMeshSystem(Engine& engine) : engine_(engine) {}
NavMeshSystem::~NavMeshSystem() = default;

NavMeshSystem& NavMeshSystem::Of(Engine& engine) {
    return engine.GetOrAddSystem<NavMeshSystem>();
}

void NavMeshSystem::Build() {
    Build(engine_.ActiveScene());
}

void NavMeshSystem::Build(Scene& scene) {
    // Comes first, while the old world still exists, so that no agent or obstacle carries a handle
    // from it into the new one.
    ReleaseWorld();
    sceneName_ = scene.Name();
    CollectGeometry(scene);
    NavMeshWorld::Settings settings;
    settings.agentRadius = scene.Navigation().agentRadius;
    settings.agentHeight = scene.Navigation().agentHeight;
    emptyWarned_ = false;
    if (!BuildWorld(settings)) {
        walkable_ = false;
        return;
    }
    walkable_ = world_.PolygonCount() > 0;
    // Obstacles are carved before any agent plans over the new mesh.
    for (const auto& ref : obstacles_)
        if (NavMeshObstacle* obstacle = ref.Get()) obstacle->Sync(world_);
    world_.UpdateObstacles();
    for (const auto& ref : agents_)
        if (NavMeshAgent* agent = ref.Get()) agent->JoinCrowd(world_);
    WarnIfEmpty();
}

bool NavMeshSystem::BuildWorld(const NavMeshWorld::Settings& settings) {
    fromCache_ = false;
    if (!NavMeshCache::Folder()) return world_.Build(geometry_, settings);
    const NavMeshCache::Key key = NavMeshCache::KeyOf(geometry_, settings);
    if (const auto stored = NavMeshCache::Load(sceneName_, key)) {
        // Layers that cannot be used leave the world cleared and fall through to a full build,
        // whose result then replaces the stored file.
        fromCache_ = world_.BuildFromLayers(geometry_, settings, *stored);
        if (fromCache_) return true;
    }
    NavMeshWorld::TileLayers built;
    if (!world_.Build(geometry_, settings, &built)) return false;
    // Stored only after the whole build succeeded, as a failed one can leave a partial list. The
    // result is ignored because the mesh in memory is complete either way.
    NavMeshCache::Store(sceneName_, key, built);
    return true;
}

void NavMeshSystem::CollectGeometry(const Scene& scene) {
    geometry_.Clear();
    for (const auto& object : scene.Objects()) {
        if (!object->ActiveInHierarchy() || object->IsDestroyRequested()) continue;
        for (const Collider* collider : object->GetComponents<Collider>()) {
            if (!collider->Enabled() || collider->IsTrigger()) continue;
            if (const Rigidbody* body = collider->AttachedRigidbody(); body && !body->isKinematic) continue;
            if (object->GetComponentInParent<NavMeshAgent>() ||
                object->GetComponentInParent<NavMeshObstacle>())
                continue;
            // AppendWorldTriangles adds to these buffers, so the previous collider's triangles
            // must go first; the vectors keep their capacity between colliders.
            solidVertices_.clear();
            solidTriangles_.clear();
            collider->AppendWorldTriangles(solidVertices_, solidTriangles_);
            geometry_.AddSolid(solidVertices_, solidTriangles_);
        }
    }
}

void NavMeshSystem::ReleaseWorld() {
    for (const auto& ref : agents_)
        if (NavMeshAgent* agent = ref.Get()) agent->ForgetCrowd();
    for (const auto& ref : obstacles_)
        if (NavMeshObstacle* obstacle = ref.Get()) obstacle->Forget();
    world_.Clear();
    walkable_ = false;
}

void NavMeshSystem::WarnIfEmpty() {
    // Warns at most once per build, and only when an agent is there to be stuck. Both Build and
    // AddAgent call this, since either the mesh or the agent may come first.
    if (!world_.IsBuilt() || walkable_ || emptyWarned_ || agents_.empty()) return;
    emptyWarned_ = true;
    DebugLog::Warning("scene \"{}\" has no walkable floor for navigation: its NavMeshAgents will not move",
                      sceneName_);
}

std::optional<glm::vec3> NavMeshSystem::SamplePosition(const glm::vec3& point, float maxDistance) const {
    if (!world_.IsBuilt() || maxDistance < 0) return std::nullopt;
    const std::optional<glm::vec3> nearest = world_.NearestPoint(point, glm::vec3(maxDistance));
    // The search covers a box, whose corners lie farther off than its sides: with maxDistance 1 a
    // corner is about 1.73 away, so the true distance is checked as well.
    if (!nearest || glm::distance(*nearest, point) > maxDistance) return std::nullopt;
    return nearest;
}

bool NavMeshSystem::CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                                  bool* complete) {
    corners.clear();
    if (complete) *complete = false;
    return world_.IsBuilt() && world_.FindPath(from, to, corners, complete);
}

void NavMeshSystem::EarlyUpdate() {
    if (!world_.IsBuilt()) return;
    // The order matters: obstacles queue their changes, the mesh takes them in, agents learn
    // whether it changed, and then the crowd moves on the current mesh and agents read the
    // outcome.
    for (const auto& ref : obstacles_)
        if (NavMeshObstacle* obstacle = ref.Get()) obstacle->Sync(world_);
    const bool meshChanged = world_.UpdateObstacles();
    for (const auto& ref : agents_)
        if (NavMeshAgent* agent = ref.Get()) agent->BeforeCrowdStep(world_, meshChanged);
    const float dt = static_cast<float>(engine_.GetClock().DeltaTime());
    world_.StepCrowd(dt);
    for (const auto& ref : agents_)
        if (NavMeshAgent* agent = ref.Get()) agent->AfterCrowdStep(world_, dt);
}

void NavMeshSystem::SceneLoaded(Scene& scene) {
    Build(scene);
}

void NavMeshSystem::SceneUnloading(Scene& /*scene*/) {
    ReleaseWorld();
}

void NavMeshSystem::AddAgent(NavMeshAgent& agent) {
    agents_.emplace_back(&agent);
    if (world_.IsBuilt()) agent.JoinCrowd(world_);
    WarnIfEmpty();
}

void NavMeshSystem::RemoveAgent(NavMeshAgent& agent) {
    agent.LeaveCrowd(world_);
    // Also sweeps out references whose agent is already gone.
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& ref) { return ref.SameAs(&agent) || !ref; });
}

void NavMeshSystem::AddObstacle(NavMeshObstacle& obstacle) {
    obstacles_.emplace_back(&obstacle);
    if (world_.IsBuilt()) obstacle.Sync(world_);
}

void NavMeshSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    obstacle.Release(world_);
    std::erase_if(obstacles_, [&](const Ref<NavMeshObstacle>& ref) { return ref.SameAs(&obstacle) || !ref; });
}

}  // namespace bw
