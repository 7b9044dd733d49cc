#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/navigation/NavMeshWorld.hpp"
#include "engine/object/Behaviour.hpp"

namespace bw {

class NavMeshSystem;

// Walks its object over the navigation mesh to a destination, along a Detour path, avoiding other
// agents, and turns it toward its motion. The crowd moves it at the start of each frame; Update
// writes the result into the transform. Moving the transform by other means (a teleport, a tween)
// takes the agent along. Disabling the component takes it out of the crowd: the object stays where
// it is and its path is dropped.
class NavMeshAgent final : public Behaviour {
public:
    float speed = 3.5f;           // metres per second
    float angularSpeed = 720.0f;  // degrees per second
    float acceleration = 8.0f;    // metres per second squared
    float stoppingDistance = 0.0f;
    float radius = 0.35f;
    float height = 1.8f;
    // Slow down on the approach to the destination; without it the agent walks at full speed to it.
    bool autoBraking = true;

    // Sends the agent to `target`, or, when that is off the mesh or out of reach, to the reachable
    // mesh point nearest it. An unreachable target stays wanted: once an obstacle stops carving and
    // opens the way, the agent goes on. False when the agent is not on a mesh or no mesh is near.
    bool SetDestination(const glm::vec3& target);
    // The point the agent is actually going to (the end of its path).
    glm::vec3 Destination() const { return destination_; }
    // The length of the rest of the path, along its corners.
    float RemainingDistance() const;
    // True from SetDestination until the agent arrives (or the path is reset or fails).
    bool HasPath() const { return hasPath_; }
    // The path is still being planned.
    bool PathPending() const;
    void ResetPath();

    float Speed() const { return speed; }
    void SetSpeed(float metresPerSecond) { speed = metresPerSecond; }
    void SetStoppingDistance(float metres) { stoppingDistance = metres; }
    // Stopped: the agent halts at once and keeps its path; unstopped it carries on along it.
    bool IsStopped() const { return stopped_; }
    void SetStopped(bool stopped);
    // Moves the agent (and its object) to the mesh point nearest `position` at once, dropping its
    // path. False when no mesh is near (the object is then placed at `position` and stays there).
    bool Warp(const glm::vec3& position);

    // The corners of the rest of its path from where it stands (empty without a path), for debug drawing.
    void PathCorners(std::vector<glm::vec3>& corners) const;

    bool IsOnNavMesh() const;
    glm::vec3 Velocity() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class NavMeshSystem;
    void JoinCrowd(NavMeshWorld& world);
    void LeaveCrowd(NavMeshWorld& world);
    // The world was cleared under the agent.
    void ForgetCrowd();
    void BeforeCrowdStep(NavMeshWorld& world, bool meshChanged);
    void AfterCrowdStep(NavMeshWorld& world, float dt);
    bool Replan(NavMeshWorld& world);
    void Arrive(NavMeshWorld& world);
    float ApproachSpeed() const;
    void SetRemaining(float metres);
    // Leaves the remaining distance for the world to measure when it is asked for.
    void KeepRemaining(NavMeshWorld& world);
    // A length the rest of the path is surely no shorter than: the straight line to its end.
    float RemainingAtLeast(const NavMeshWorld& world) const;
    void SteerStraightAt(NavMeshWorld& world, float metresPerSecond);
    void WarnOffMesh();
    NavMeshWorld::AgentParams Params() const;
    NavMeshWorld* World() const;

    NavMeshSystem* system_ = nullptr;
    int crowdIndex_ = -1;
    NavMeshWorld::AgentParams applied_;
    glm::vec3 lastWritten_{0.0f};  // where Update last put the transform
    glm::vec3 target_{0.0f};       // as asked for
    glm::vec3 destination_{0.0f};  // where the planned path ends
    mutable float remaining_ = 0.0f;
    mutable bool remainingKept_ = false;  // remaining_ is still the world's to measure
    bool wanted_ = false;                 // a target not reached yet (possibly out of reach for now)
    bool hasPath_ = false;
    bool partial_ = false;  // the path ends short of the target, which is out of reach for now
    bool stopped_ = false;
    bool finalApproach_ = false;  // steering straight at the destination on the last stretch
    bool offMeshWarned_ = false;
    std::vector<glm::vec3> corners_;
};

}  // namespace bw
