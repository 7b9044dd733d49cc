#include "engine/navigation/NavMeshAgent.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/log/DebugLog.hpp"
#include "engine/navigation/Facing.hpp"
#include "engine/navigation/NavMeshSystem.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Transform.hpp"

namespace bw {

namespace {

// Within this of the destination an agent has arrived, whatever its stopping distance.
constexpr float kArrivalTolerance = 0.05f;
// Braking never slows an agent below this share of its speed, so that it arrives in finite time.
constexpr float kSlowestApproach = 0.2f;
// The transform moved by more than this since the agent wrote it: someone else moved it.
constexpr float kMovedTolerance = 1e-3f;
// Below this speed an agent is standing and keeps its heading.
constexpr float kTurnSpeedThreshold = 0.05f;
// Share (and metres) taken off the straight line to a path's end for a length the path surely
// exceeds as measured: far more than the rounding of a sum of a few hundred corner distances.
constexpr float kLengthRounding = 1e-3f;

float PathLength(const std::vector<glm::vec3>& corners) {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace

NavMeshWorld* NavMeshAgent::World() const {
    return system_ && system_->IsBuilt() && crowdIndex_ >= 0 ? &system_->World() : nullptr;
}

NavMeshWorld::AgentParams NavMeshAgent::Params() const {
    return {radius, height, speed, acceleration, !finalApproach_};
}

void NavMeshAgent::OnEnable() {
    system_ = &NavMeshSystem::Of(GetGameObject().GetEngine());
    system_->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (system_) system_->RemoveAgent(*this);
    system_ = nullptr;
    wanted_ = hasPath_ = finalApproach_ = false;
    SetRemaining(0);
}

void NavMeshAgent::JoinCrowd(NavMeshWorld& world) {
    const glm::vec3 position = GetTransform().Position();
    applied_ = Params();
    crowdIndex_ = world.AddAgent(position, applied_);
    if (crowdIndex_ < 0) {
        DebugLog::Error("the navigation crowd is full ({} agents): the NavMeshAgent of \"{}\" will not move",
                        world.GetSettings().maxAgents, GetGameObject().Name());
        return;
    }
    lastWritten_ = position;
    if (!world.AgentOnMesh(crowdIndex_)) WarnOffMesh();
    if (wanted_) Replan(world);
}

void NavMeshAgent::LeaveCrowd(NavMeshWorld& world) {
    RemainingDistance();  // measured while the crowd still holds the path
    if (crowdIndex_ >= 0 && world.IsBuilt()) world.RemoveAgent(crowdIndex_);
    ForgetCrowd();
}

void NavMeshAgent::ForgetCrowd() {
    RemainingDistance();
    crowdIndex_ = -1;
    finalApproach_ = false;
}

void NavMeshAgent::WarnOffMesh() {
    if (offMeshWarned_ || !system_ || !system_->HasWalkableSurface()) return;
    offMeshWarned_ = true;
    const glm::vec3 p = GetTransform().Position();
    DebugLog::Warning(
        "the NavMeshAgent of \"{}\" at ({}, {}, {}) is not on the navigation mesh and will not move; "
        "place it on walkable floor",
        GetGameObject().Name(), p.x, p.y, p.z);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!IsActiveAndEnabled()) {
        DebugLog::Warning("SetDestination on the disabled NavMeshAgent of \"{}\" is ignored; enable it first",
                          GetGameObject().Name());
        return false;
    }
    target_ = target;
    wanted_ = true;
    NavMeshWorld* world = World();
    if (world == nullptr) {
        // No mesh yet: the agent sets off once one is built.
        hasPath_ = system_ != nullptr && !system_->IsBuilt();
        return hasPath_;
    }
    return Replan(*world);
}

bool NavMeshAgent::Replan(NavMeshWorld& world) {
    finalApproach_ = false;
    hasPath_ = false;
    bool complete = false;
    if (stopped_) {
        // Planned only to answer Destination and RemainingDistance; the crowd gets it on resuming.
        if (!world.FindPath(world.AgentPosition(crowdIndex_), target_, corners_, &complete)) {
            wanted_ = false;
            return false;
        }
        destination_ = corners_.back();
        SetRemaining(PathLength(corners_));
    } else {
        if (!world.SetAgentTarget(crowdIndex_, target_, &destination_, &complete)) {
            wanted_ = false;
            return false;
        }
        // Only the arrival check below needs the length now.
        if (RemainingAtLeast(world) > std::max(stoppingDistance, kArrivalTolerance))
            KeepRemaining(world);
        else
            SetRemaining(world.AgentRemainingDistance(crowdIndex_));
    }
    partial_ = !complete;
    hasPath_ = true;
    if (!stopped_ && !remainingKept_ && remaining_ <= std::max(stoppingDistance, kArrivalTolerance))
        Arrive(world);
    return true;
}

void NavMeshAgent::Arrive(NavMeshWorld& world) {
    const glm::vec3 position = world.AgentPosition(crowdIndex_);
    const float distance = glm::distance(position, destination_);
    // Finish the last short step so the agent ends at its stopping distance, not a frame short of it.
    if (distance > stoppingDistance) {
        const glm::vec3 end = stoppingDistance < kArrivalTolerance
                                  ? destination_
                                  : destination_ + (position - destination_) * (stoppingDistance / distance);
        world.NudgeAgent(crowdIndex_, end);
    }
    world.HaltAgent(crowdIndex_);
    SetRemaining(
        std::min(RemainingDistance(), glm::distance(world.AgentPosition(crowdIndex_), destination_)));
    hasPath_ = false;
    finalApproach_ = false;
    // A path that ended short of the target keeps the target wanted, for when the way opens.
    wanted_ = partial_;
}

float NavMeshAgent::ApproachSpeed() const {
    if (!autoBraking) return speed;
    // Brake over the last two radii before the stopping point, as the crowd would.
    const float left = std::max(RemainingDistance() - stoppingDistance, 0.0f);
    return speed * std::clamp(left / (2 * applied_.radius), kSlowestApproach, 1.0f);
}

void NavMeshAgent::SteerStraightAt(NavMeshWorld& world, float metresPerSecond) {
    glm::vec3 toward = destination_ - world.AgentPosition(crowdIndex_);
    toward.y = 0;
    const float length = glm::length(toward);
    world.SetAgentVelocity(crowdIndex_,
                           length > 1e-6f ? toward * (metresPerSecond / length) : glm::vec3(0.0f));
}

void NavMeshAgent::BeforeCrowdStep(NavMeshWorld& world, bool meshChanged) {
    if (crowdIndex_ < 0) return;
    if (const NavMeshWorld::AgentParams params = Params(); !(params == applied_)) {
        world.SetAgentParams(crowdIndex_, params);
        applied_ = params;
    }
    const glm::vec3 position = GetTransform().Position();
    if (glm::distance(position, lastWritten_) > kMovedTolerance) {
        // Something else moved the object: the agent goes with it.
        if (!world.PlaceAgent(crowdIndex_, position)) WarnOffMesh();
        lastWritten_ = position;
        if (!wanted_)
            hasPath_ = false;
        else if (!stopped_)
            Replan(world);
    } else if (meshChanged && wanted_ && !stopped_) {
        Replan(world);
    }
}

void NavMeshAgent::AfterCrowdStep(NavMeshWorld& world, float dt) {
    if (crowdIndex_ < 0 || !hasPath_ || stopped_) return;
    const glm::vec3 position = world.AgentPosition(crowdIndex_);
    const NavMeshWorld::PathState state = world.AgentPathState(crowdIndex_);
    switch (state) {
        case NavMeshWorld::PathState::Valid: {
            destination_ = world.AgentPathEnd(crowdIndex_);
            // While even the straight line to the end is too long for the arrival and final-approach
            // checks below, none of them passes, and the length along the path waits to be asked for.
            const float atLeast = RemainingAtLeast(world);
            if (!finalApproach_ && atLeast > std::max(stoppingDistance, kArrivalTolerance) &&
                (!world.AgentOnFinalLeg(crowdIndex_) ||
                 atLeast - stoppingDistance > 2 * applied_.radius + speed * dt)) {
                KeepRemaining(world);
                return;
            }
            SetRemaining(world.AgentRemainingDistance(crowdIndex_));
            break;
        }
        case NavMeshWorld::PathState::Pending:
            if (world.FindPath(position, destination_, corners_)) SetRemaining(PathLength(corners_));
            return;
        case NavMeshWorld::PathState::Failed:
            world.HaltAgent(crowdIndex_);
            hasPath_ = wanted_ = false;
            return;
        case NavMeshWorld::PathState::None:
            // Steered by velocity on the final approach.
            SetRemaining(glm::distance(position, destination_));
            break;
    }
    const float left = remaining_ - stoppingDistance;
    const float approach = ApproachSpeed();
    if (remaining_ <= std::max(stoppingDistance, kArrivalTolerance) ||
        (finalApproach_ && left <= approach * dt)) {
        Arrive(world);
    } else if (finalApproach_) {
        SteerStraightAt(world, approach);
    } else if (state == NavMeshWorld::PathState::Valid && world.AgentOnFinalLeg(crowdIndex_) &&
               left <= 2 * applied_.radius + speed * dt) {
        // The last straight stretch is steered here, without the crowd's avoidance: it counts the mesh's
        // edges as obstacles and would keep an agent hovering short of a destination beside one.
        finalApproach_ = true;
        SteerStraightAt(world, approach);
    }
}

float NavMeshAgent::RemainingDistance() const {
    if (remainingKept_) {
        if (NavMeshWorld* world = World()) remaining_ = world->DeferredRemainingDistance(crowdIndex_);
        remainingKept_ = false;
    }
    return remaining_;
}

void NavMeshAgent::SetRemaining(float metres) {
    remaining_ = metres;
    remainingKept_ = false;
}

void NavMeshAgent::KeepRemaining(NavMeshWorld& world) {
    world.DeferRemainingDistance(crowdIndex_);
    remainingKept_ = true;
}

float NavMeshAgent::RemainingAtLeast(const NavMeshWorld& world) const {
    const float line = glm::distance(world.AgentPosition(crowdIndex_), world.AgentPathEnd(crowdIndex_));
    return line * (1 - kLengthRounding) - kLengthRounding;
}

bool NavMeshAgent::PathPending() const {
    const NavMeshWorld* world = World();
    return hasPath_ && world && world->AgentPathState(crowdIndex_) == NavMeshWorld::PathState::Pending;
}

void NavMeshAgent::ResetPath() {
    wanted_ = hasPath_ = finalApproach_ = false;
    SetRemaining(0);
    if (NavMeshWorld* world = World()) world->HaltAgent(crowdIndex_);
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (stopped == stopped_) return;
    stopped_ = stopped;
    NavMeshWorld* world = World();
    if (world == nullptr) return;
    if (stopped) {
        finalApproach_ = false;
        world->HaltAgent(crowdIndex_);
    } else if (wanted_) {
        Replan(*world);
    }
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    wanted_ = hasPath_ = finalApproach_ = false;
    SetRemaining(0);
    Transform& transform = GetTransform();
    NavMeshWorld* world = World();
    const bool onMesh = world && world->PlaceAgent(crowdIndex_, position);
    transform.SetPosition(onMesh ? world->AgentPosition(crowdIndex_) : position);
    lastWritten_ = transform.Position();
    destination_ = lastWritten_;
    if (world && !onMesh) WarnOffMesh();
    return onMesh;
}

void NavMeshAgent::PathCorners(std::vector<glm::vec3>& corners) const {
    corners.clear();
    NavMeshWorld* world = World();
    if (world == nullptr || !hasPath_) return;
    if (finalApproach_ || stopped_) {
        corners = {world->AgentPosition(crowdIndex_), destination_};
        return;
    }
    world->AgentCorners(crowdIndex_, corners);
}

bool NavMeshAgent::IsOnNavMesh() const {
    const NavMeshWorld* world = World();
    return world && world->AgentOnMesh(crowdIndex_);
}

glm::vec3 NavMeshAgent::Velocity() const {
    const NavMeshWorld* world = World();
    return world ? world->AgentVelocity(crowdIndex_) : glm::vec3(0.0f);
}

void NavMeshAgent::Update() {
    NavMeshWorld* world = World();
    if (world == nullptr || !world->AgentOnMesh(crowdIndex_)) return;
    Transform& transform = GetTransform();
    transform.SetPosition(world->AgentPosition(crowdIndex_));
    lastWritten_ = transform.Position();
    const glm::vec3 velocity = world->AgentVelocity(crowdIndex_);
    if (velocity.x * velocity.x + velocity.z * velocity.z > kTurnSpeedThreshold * kTurnSpeedThreshold) {
        const float maxTurn =
            angularSpeed * static_cast<float>(GetGameObject().GetEngine().GetClock().DeltaTime());
        transform.SetRotation(TurnTowards(transform.Rotation(), velocity, std::max(maxTurn, 0.0f)));
    }
}

}  // namespace bw
