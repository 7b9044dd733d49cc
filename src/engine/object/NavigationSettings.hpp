#pragma once

namespace bw {

// Navigation settings a level declares for its agents.
struct NavigationSettings {
    float agentRadius = 0.35f;
    float agentHeight = 1.8f;
};

}  // namespace bw
