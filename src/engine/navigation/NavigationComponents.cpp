#include "engine/navigation/NavigationComponents.hpp"

#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavMeshObstacle.hpp"
#include "engine/navigation/WaypointTraveller.hpp"
#include "engine/object/ComponentRegistry.hpp"

namespace bw {

void RegisterNavigationComponents(ComponentRegistry& registry) {
    if (!registry.Contains("NavMeshAgent")) {
        registry.Register<NavMeshAgent>("NavMeshAgent")
            .Field("speed", &NavMeshAgent::speed)
            .Field("angularSpeed", &NavMeshAgent::angularSpeed)
            .Field("acceleration", &NavMeshAgent::acceleration)
            .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .Field("radius", &NavMeshAgent::radius)
            .Field("height", &NavMeshAgent::height)
            .Field("autoBraking", &NavMeshAgent::autoBraking)
            .Operation("ResetPath", &NavMeshAgent::ResetPath)
            .Operation("SetStopped", &NavMeshAgent::SetStopped);
    }
    if (!registry.Contains("NavMeshObstacle")) {
        registry.Register<NavMeshObstacle>("NavMeshObstacle")
            .Field("center", &NavMeshObstacle::center)
            .Field("size", &NavMeshObstacle::size)
            .Field("carving", &NavMeshObstacle::carving)
            .Operation("SetCarving", &NavMeshObstacle::SetCarving);
    }
    if (!registry.Contains("WaypointTraveller")) {
        registry.Register<WaypointTraveller>("WaypointTraveller")
            .Field("waypoints", &WaypointTraveller::waypoints)
            .Field("speed", &WaypointTraveller::speed)
            .Field("loop", &WaypointTraveller::loop)
            .Field("pingPong", &WaypointTraveller::pingPong)
            .Field("faceMotion", &WaypointTraveller::faceMotion)
            .Field("turnSpeed", &WaypointTraveller::turnSpeed)
            .Field("moving", &WaypointTraveller::moving)
            .Operation("SetMoving", &WaypointTraveller::SetMoving);
    }
}

}  // namespace bw
