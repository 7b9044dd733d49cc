#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace bw {

class NavMeshGeometry;

// A tiled Recast navigation mesh with a Detour tile cache (so box obstacles can be carved out and put
// back at run time), path queries and a Detour crowd that moves agents. Knows nothing of scenes or
// components: the navigation system feeds it geometry and drives it once per frame.
class NavMeshWorld {
public:
    // The largest navigated area, in cells along each side (a level of about 200 m at 0.1 m cells).
    static constexpr int kMaxCellsPerSide = 2048;

    struct Settings {
        float cellSize = 0.1f;     // horizontal voxel size
        float cellHeight = 0.05f;  // vertical voxel size
        float agentRadius = 0.35f;
        float agentHeight = 1.8f;
        float agentClimb = 0.3f;  // highest step an agent walks up
        float maxSlopeDegrees = 45.0f;
        int tileSize = 64;  // cells along a tile's side
        int maxObstacles = 128;
        int maxAgents = 128;
        float maxAgentRadius = 1.0f;
    };

    struct AgentParams {
        float radius = 0.35f;
        float height = 1.8f;
        float speed = 3.5f;
        float acceleration = 8.0f;
        // Steer round other agents and the mesh's edges. Off, the agent takes the velocity it is given.
        bool avoidance = true;
        bool operator==(const AgentParams&) const = default;
    };

    enum class PathState {
        None,     // no target (idle, or steered by velocity)
        Pending,  // the crowd is still planning
        Valid,    // following a planned path (which may end short of an unreachable target)
        Failed,   // planning failed
    };

    using ObstacleId = std::uint32_t;
    static constexpr ObstacleId kNoObstacle = 0;

    NavMeshWorld();
    ~NavMeshWorld();
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    // The tile cache's compressed layers, in the order they are added: what a build makes of its
    // geometry, and all that a later build of the same geometry needs.
    using TileLayers = std::vector<std::vector<unsigned char>>;
    // Changes whenever the way layers are built changes, so that stored layers of an older build
    // are not taken for this one's.
    static constexpr int kBuildVersion = 1;

    // Replaces the mesh, the tile cache and the crowd (agents and obstacles are dropped). Empty
    // geometry gives a valid mesh without polygons. False (with the reason logged) when Recast fails.
    // With `built`, the layers made are copied there.
    bool Build(const NavMeshGeometry& geometry, const Settings& settings, TileLayers* built = nullptr);
    // The same mesh from layers an earlier Build of the same geometry and settings made, without
    // voxelizing again. False, with nothing built, when the layers do not fit.
    bool BuildFromLayers(const NavMeshGeometry& geometry, const Settings& settings, const TileLayers& layers);
    void Clear();
    bool IsBuilt() const;
    const Settings& GetSettings() const;
    int PolygonCount() const;
    int TileCount() const;
    // Every polygon of the mesh as triangles (three points each), for debug drawing.
    void AppendTriangles(std::vector<glm::vec3>& triangles) const;

    // --- Queries ------------------------------------------------------------------------------
    // The nearest point of the mesh within the box `halfExtents` around `point`.
    std::optional<glm::vec3> NearestPoint(const glm::vec3& point, const glm::vec3& halfExtents) const;
    // The corners of the shortest path from `from` to `to` (both taken to the mesh first), the first
    // corner being the start. When `to` cannot be reached the path ends at the reachable point
    // nearest it and `complete` is set false. False when there is no path at all.
    bool FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                  bool* complete = nullptr);

    // --- Carving obstacles ----------------------------------------------------------------------
    // An upright box turned by `yawRadians` about +Y. kNoObstacle when the tile cache is full.
    ObstacleId AddBoxObstacle(const glm::vec3& center, const glm::vec3& halfExtents, float yawRadians);
    void RemoveObstacle(ObstacleId id);
    // Rebuilds the tiles that obstacle changes touched; true when the mesh changed.
    bool UpdateObstacles();

    // --- Crowd ------------------------------------------------------------------------------------
    // Adds an agent at the mesh point nearest `position`; -1 when the crowd is full.
    int AddAgent(const glm::vec3& position, const AgentParams& params);
    void RemoveAgent(int agent);
    void SetAgentParams(int agent, const AgentParams& params);
    // Moves the agent to the mesh point nearest `position` at once, at rest and without a target.
    // False when no mesh is near: the agent is then off the mesh and stays put.
    bool PlaceAgent(int agent, const glm::vec3& position);
    // Slides the agent over the surface to `position` (a short step it could walk).
    void NudgeAgent(int agent, const glm::vec3& position);
    // Plans the agent's path to `target` now and sets it walking. An out-of-reach target gives a path
    // to the reachable point nearest it (`complete` false). `pathEnd` receives where the path ends.
    // False when the agent is off the mesh or no mesh is near the target.
    bool SetAgentTarget(int agent, const glm::vec3& target, glm::vec3* pathEnd = nullptr,
                        bool* complete = nullptr);
    // Steers by a velocity instead of a path.
    void SetAgentVelocity(int agent, const glm::vec3& velocity);
    // Drops the target and stops dead.
    void HaltAgent(int agent);
    bool AgentOnMesh(int agent) const;
    glm::vec3 AgentPosition(int agent) const;
    glm::vec3 AgentVelocity(int agent) const;
    PathState AgentPathState(int agent) const;
    // Where the agent's planned path ends (Valid state).
    glm::vec3 AgentPathEnd(int agent) const;
    // Length of the rest of the planned path from where the agent stands (Valid state).
    float AgentRemainingDistance(int agent);
    // The same length, measured later: the agent's corridor and position are kept as they are now,
    // and DeferredRemainingDistance measures them when asked (the walk along the whole corridor is
    // most of what following a path costs a frame). A change to the mesh measures them first.
    void DeferRemainingDistance(int agent);
    float DeferredRemainingDistance(int agent);
    // The corners of the rest of the agent's path, from where it stands (Valid state).
    void AgentCorners(int agent, std::vector<glm::vec3>& corners);
    // Whether the next corner the agent steers for is the end of its path.
    bool AgentOnFinalLeg(int agent) const;
    void StepCrowd(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw
