/*
 * Publishes the navigation components to a ComponentRegistry, so that scene files can set their
 * fields and calls by name can reach their operations. Each type is built as one chain on the
 * builder that Register returns: Field adds an entry, Range narrows an entry already added,
 * Operation adds a callable. The blocks do not depend on each other, so their order is free.
 */
#include "engine/navigation/NavigationComponents.hpp"

#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavMeshObstacle.hpp"
#include "engine/navigation/WaypointTraveller.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/NavigationSettings.hpp"

namespace bw {

void RegisterNavigationComponents(ComponentRegistry& registry) {
    // Registering a name twice throws std::logic_error, so this test is what lets the function run
    // again on the same registry.
    if (!registry.Contains("NavMeshAgent")) {
        registry.Register<NavMeshAgent>("NavMeshAgent")
            .Field("speed", &NavMeshAgent::speed)
            .Field("angularSpeed", &NavMeshAgent::angularSpeed)
            .Field("acceleration", &NavMeshAgent::acceleration)
            .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .Field("radius", &NavMeshAgent::radius)
            .Field("height", &NavMeshAgent::height)
            .Field("autoBraking", &NavMeshAgent::autoBraking)
            // The crowd sizes its search by the agent: a huge radius or speed freezes every frame.
            .Range("speed", 0, 100)
            .Range("angularSpeed", 0, 100000)
            .Range("acceleration", 0, 1000)
            .Range("stoppingDistance", 0, 100)
            .Range("radius", 0, NavigationSettings::kMaxAgentRadius)
            .Range("height", 0, NavigationSettings::kMaxAgentHeight)
            .Operation("ResetPath", &NavMeshAgent::ResetPath)
            .Operation("SetStopped", &NavMeshAgent::SetStopped);
    }
    if (!registry.Contains("NavMeshObstacle")) {
        // For a size given as an array, the range holds for every number in it: 0 and 1000 pass,
        // one component of -1 is a load error.
        registry.Register<NavMeshObstacle>("NavMeshObstacle")
            .Field("center", &NavMeshObstacle::center)
            .Field("size", &NavMeshObstacle::size)
            .Field("carving", &NavMeshObstacle::carving)
            .Range("size", 0, 1000)
            .Operation("SetCarving", &NavMeshObstacle::SetCarving);
    }
    if (!registry.Contains("WaypointTraveller")) {
        // Range looks its field up at once and throws when it is missing, so it may come right
        // after its own Field but not before it.
        registry.Register<WaypointTraveller>("WaypointTraveller")
            .Field("waypoints", &WaypointTraveller::waypoints)
            .Field("speed", &WaypointTraveller::speed)
            .Range("speed", 0, 100)
            .Field("loop", &WaypointTraveller::loop)
            .Field("pingPong", &WaypointTraveller::pingPong)
            .Field("faceMotion", &WaypointTraveller::faceMotion)
            .Field("turnSpeed", &WaypointTraveller::turnSpeed)
            .Field("moving", &WaypointTraveller::moving)
            .Operation("SetMoving", &WaypointTraveller::SetMoving);
    }
}

}  // namespace bw
