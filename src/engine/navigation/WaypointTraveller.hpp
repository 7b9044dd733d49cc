#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.hpp"

namespace bw {

// Moves its object along a path of world-space points at a steady speed, facing the point it heads
// for. At the ends it goes round again (loop), turns back (pingPong, which wins over loop), or stops
// at the last point. It always heads from wherever the object stands toward its current waypoint, so
// after a pause (SetMoving(false), or the component disabled) or after being moved off the path it
// carries on toward the waypoint it was making for.
class WaypointTraveller final : public Behaviour {
public:
    std::vector<glm::vec3> waypoints;
    float speed = 2.0f;  // metres per second
    bool loop = true;
    bool pingPong = false;
    bool faceMotion = true;
    float turnSpeed = 0.0f;  // degrees per second; 0 faces the next point at once
    bool moving = true;

    bool Moving() const { return moving; }
    void SetMoving(bool on) { moving = on; }
    // Replaces the path; the traveller then makes for its first point.
    void SetWaypoints(std::vector<glm::vec3> points);
    // The index of the waypoint it is heading for.
    int CurrentIndex() const { return index_; }
    // The waypoint it is heading for (its own position when it has none).
    glm::vec3 NextWaypoint() const;
    // Without loop or ping-pong: true once it has reached the last point.
    bool Finished() const { return finished_; }

    void Update() override;

private:
    void Advance();

    int index_ = 0;
    int direction_ = 1;  // +1 forward, -1 on the way back (ping-pong)
    bool finished_ = false;
};

}  // namespace bw
