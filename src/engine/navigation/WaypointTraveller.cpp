/*
 * Moves an object along its waypoints by a distance worked out from speed and frame time. Update
 * spends that distance point by point and calls Advance at each point reached, which picks the
 * next index or marks the path finished. Index, direction and the finished flag are the only
 * progress kept; the position is read afresh from the transform each frame.
 */
#include "engine/navigation/WaypointTraveller.hpp"

#include <glm/geometric.hpp>

#include "engine/navigation/Facing.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Transform.hpp"

namespace bw {

void WaypointTraveller::SetWaypoints(std::vector<glm::vec3> points) {
    waypoints = std::move(points);
    index_ = 0;
    direction_ = 1;
    finished_ = false;
}

glm::vec3 WaypointTraveller::NextWaypoint() const {
    // With no points the object's own position is returned, and an index left past the end of a
    // shortened list falls back to the first point.
    if (waypoints.empty()) return GetTransform().Position();
    return waypoints[static_cast<std::size_t>(index_) < waypoints.size() ? static_cast<std::size_t>(index_)
                                                                         : 0];
}

// Ping-pong turns before it steps, so an end point is not visited twice: with 3 points the index
// runs 0, 1, 2, 1, 0, 1. Loop wraps 2 to 0; otherwise the index stays at 2 and the path is
// finished. A single point finishes in every mode.
void WaypointTraveller::Advance() {
    const int count = static_cast<int>(waypoints.size());
    if (count < 2) {
        finished_ = true;
    } else if (pingPong) {
        if (index_ + direction_ < 0 || index_ + direction_ >= count) direction_ = -direction_;
        index_ += direction_;
    } else if (loop) {
        index_ = (index_ + 1) % count;
    } else if (index_ + 1 >= count) {
        finished_ = true;
    } else {
        ++index_;
    }
}

void WaypointTraveller::Update() {
    if (!moving || finished_ || waypoints.empty()) return;
    // The list is a public field and may have been shortened under us.
    if (static_cast<std::size_t>(index_) >= waypoints.size()) index_ = 0;

    Transform& transform = GetTransform();
    glm::vec3 position = transform.Position();
    float step = speed * static_cast<float>(GetGameObject().GetEngine().GetClock().DeltaTime());
    // Carry what is left of the step past a waypoint on to the next one. Bounded, as points may coincide.
    for (std::size_t hops = 0; step > 0 && hops <= 2 * waypoints.size() && !finished_; ++hops) {
        const glm::vec3 target = waypoints[static_cast<std::size_t>(index_)];
        const float distance = glm::distance(position, target);
        if (distance > step) {
            // Here distance exceeds a positive step, so the division cannot be by zero and the
            // fraction stays below 1.
            position += (target - position) * (step / distance);
            break;
        }
        position = target;
        // With a step of 1.0 and a waypoint 0.4 away, 0.6 is left for the next leg.
        step -= distance;
        Advance();
    }
    transform.SetPosition(position);

    if (faceMotion && !finished_) {
        const float dt = static_cast<float>(GetGameObject().GetEngine().GetClock().DeltaTime());
        // A negative limit stands for turning all the way at once, the meaning of a turnSpeed of
        // 0.
        const float maxTurn = turnSpeed > 0 ? turnSpeed * dt : -1.0f;
        transform.SetRotation(TurnTowards(transform.Rotation(), NextWaypoint() - position, maxTurn));
    }
}

}  // namespace bw
