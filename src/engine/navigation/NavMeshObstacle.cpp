#include "engine/navigation/NavMeshObstacle.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/navigation/NavMeshSystem.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/Euler.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Transform.hpp"

namespace bw {

namespace {
// Smaller moves than these leave the cut where it is: re-cutting rebuilds tiles.
constexpr float kMoveTolerance = 0.02f;
constexpr float kTurnToleranceRadians = 0.01f;
}  // namespace

void NavMeshObstacle::OnEnable() {
    system_ = &NavMeshSystem::Of(GetGameObject().GetEngine());
    system_->AddObstacle(*this);
}

void NavMeshObstacle::OnDisable() {
    if (system_) system_->RemoveObstacle(*this);
    system_ = nullptr;
}

void NavMeshObstacle::Release(NavMeshWorld& world) {
    if (obstacle_ != NavMeshWorld::kNoObstacle && world.IsBuilt()) world.RemoveObstacle(obstacle_);
    obstacle_ = NavMeshWorld::kNoObstacle;
    refused_ = false;
}

void NavMeshObstacle::Sync(NavMeshWorld& world) {
    if (!carving || !IsActiveAndEnabled()) {
        Release(world);
        return;
    }
    if (refused_) return;  // the cache was full; try again once carving is switched off and on
    const Transform& transform = GetTransform();
    const NavMeshWorld::Settings& settings = world.GetSettings();
    glm::vec3 middle = transform.TransformPoint(center);
    glm::vec3 half = glm::abs(size * transform.LossyScale()) * 0.5f;
    const glm::vec3 forward = transform.Forward();
    const float yaw = std::atan2(forward.x, forward.z);
    // Agents' centres keep a radius from walls; keep them as far from the box.
    half.x += settings.agentRadius;
    half.z += settings.agentRadius;
    // Reach down a step, so the floor under the box is caught however its height was rounded.
    middle.y -= settings.agentClimb * 0.5f;
    half.y += settings.agentClimb * 0.5f;

    if (obstacle_ != NavMeshWorld::kNoObstacle) {
        const bool same =
            glm::distance(middle, cutCenter_) < kMoveTolerance &&
            glm::distance(half, cutHalfExtents_) < kMoveTolerance &&
            std::abs(glm::radians(WrapDegrees180(glm::degrees(yaw - cutYaw_)))) < kTurnToleranceRadians;
        if (same) return;
        world.RemoveObstacle(obstacle_);
    }
    obstacle_ = world.AddBoxObstacle(middle, half, yaw);
    refused_ = obstacle_ == NavMeshWorld::kNoObstacle;
    cutCenter_ = middle;
    cutHalfExtents_ = half;
    cutYaw_ = yaw;
}

}  // namespace bw
