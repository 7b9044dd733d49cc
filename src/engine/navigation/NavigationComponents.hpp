#pragma once

namespace bw {

class ComponentRegistry;

// Registers NavMeshAgent, NavMeshObstacle and WaypointTraveller with their scene fields. Calling it
// again does nothing.
void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace bw
