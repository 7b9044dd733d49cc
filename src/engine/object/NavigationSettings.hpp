#pragma once

namespace bw {

// Navigation settings a level declares for its agents.
struct NavigationSettings {
    // The mesh is voxelised around the agent's size: beyond these it would need terabytes.
    static constexpr float kMaxAgentRadius = 5.0f;
    static constexpr float kMaxAgentHeight = 20.0f;

    float agentRadius = 0.35f;
    float agentHeight = 1.8f;
};

}  // namespace bw
