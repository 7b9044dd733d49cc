/*
 * Checks how a traveller moves along its waypoints: their order, the way it faces, pausing, and
 * resuming from another place. Route puts one traveller into its own engine on a square whose
 * sides take 60 frames each, so positions can be worked out from frame counts. The tests set the
 * options first, tick a number of frames and compare position, yaw and current index with those
 * sums.
 */
#include "engine/navigation/WaypointTraveller.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/object/Engine.hpp"

namespace bw {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A 4 m square walked at 4 m/s: one side per second, 60 frames.
const std::vector<glm::vec3> kSquare = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};

struct Route {
    Engine engine;
    WaypointTraveller* traveller = nullptr;
    // Starting on waypoint 0 makes waypoint 1 the first one it travels to.
    explicit Route(const std::vector<glm::vec3>& points = kSquare, glm::vec3 start = kSquare[0]) {
        GameObject& object = engine.CreateGameObject("Traveller");
        object.GetTransform().SetPosition(start);
        traveller = &object.AddComponent<WaypointTraveller>();
        traveller->waypoints = points;
        traveller->speed = 4;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }
    glm::vec3 Position() const { return traveller->GetTransform().Position(); }
    // Degrees from +Z towards +X: facing (0, 0, 1) gives 0 and facing (1, 0, 0) gives atan2(1, 0),
    // which is 90.
    float Yaw() const {
        const glm::vec3 f = traveller->GetTransform().Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

TEST(WaypointTravellerTest, VisitsItsPointsInLoopPingPongOrOneWayOrder) {
    struct Case {
        const char* what;
        bool loop;
        bool pingPong;
        std::vector<int> reached;  // the waypoint it stands on after each second
    };
    // Seven seconds take the loop past its closing side from waypoint 3 to 0, also 4 m long, and
    // take ping-pong through its turns at both ends. One way stays on waypoint 3.
    const Case cases[] = {
        {"loop", true, false, {1, 2, 3, 0, 1, 2, 3}},
        {"ping-pong", false, true, {1, 2, 3, 2, 1, 0, 1}},
        {"ping-pong wins over loop", true, true, {1, 2, 3, 2, 1, 0, 1}},
        {"one way", false, false, {1, 2, 3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Route route;
        route.traveller->loop = c.loop;
        route.traveller->pingPong = c.pingPong;
        for (std::size_t second = 0; second < c.reached.size(); ++second) {
            route.Frames(60);
            const glm::vec3 expected = kSquare[static_cast<std::size_t>(c.reached[second])];
            // Sixty steps of 4/60 m add up rounding errors, hence a tolerance.
            EXPECT_LT(glm::distance(route.Position(), expected), 1e-3f) << "after " << second + 1 << " s";
        }
        // Only the one-way route comes to an end.
        EXPECT_EQ(route.traveller->Finished(), !c.loop && !c.pingPong);
    }
}

TEST(WaypointTravellerTest, FacesThePointItHeadsForAtOnceOrAtItsTurnSpeed) {
    // Along the first side it faces +X (yaw 90); past the first corner, +Z (yaw 0).
    struct Case {
        float turnSpeed;
        float yawAQuarterSecondPastTheCorner;
    };
    // A turn speed of 0 turns at once. At 180 degrees per second, the 15 frames past the corner
    // turn 45 of the 90 degrees, which leaves a yaw of 45.
    for (const Case c : {Case{0, 0}, Case{180, 45}}) {
        SCOPED_TRACE(c.turnSpeed);
        Route route;
        route.traveller->turnSpeed = c.turnSpeed;
        // Facing along the first side from the start leaves the slow case no turning to do before
        // the corner.
        route.traveller->GetTransform().SetEulerAngles({0, 90, 0});
        route.Frames(30);
        EXPECT_NEAR(route.Yaw(), 90, 1e-3);
        EXPECT_EQ(route.traveller->CurrentIndex(), 1);
        route.Frames(30 + 15);
        EXPECT_EQ(route.traveller->CurrentIndex(), 2);
        // One frame turns 3 degrees at 180 per second, so a turn begun a frame early or late falls
        // outside the tolerance of 1.
        EXPECT_NEAR(route.Yaw(), c.yawAQuarterSecondPastTheCorner, 1.0);
        // Now 45 frames, or 0.75 s, past the corner; the slow turn needs 0.5 s.
        route.Frames(30);
        EXPECT_NEAR(route.Yaw(), 0, 1e-3);
    }
}

TEST(WaypointTravellerTest, PausedOrDisabledItStaysWhereItIs) {
    struct Case {
        const char* what;
        void (*pause)(WaypointTraveller&);
        void (*resume)(WaypointTraveller&);
    };
    const Case cases[] = {
        {"SetMoving", [](WaypointTraveller& t) { t.SetMoving(false); },
         [](WaypointTraveller& t) { t.SetMoving(true); }},
        {"disabled", [](WaypointTraveller& t) { t.SetEnabled(false); },
         [](WaypointTraveller& t) { t.SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Route route;
        route.Frames(30);
        c.pause(*route.traveller);
        const glm::vec3 held = route.Position();
        // Moving, it would cover 8 m in these 120 frames. Exact equality below allows no drift,
        // and the last 30 frames then cover the 2 m that were left.
        route.Frames(120);
        EXPECT_EQ(route.Position(), held);
        c.resume(*route.traveller);
        route.Frames(30);
        EXPECT_LT(glm::distance(route.Position(), kSquare[1]), 1e-3f) << "it finishes the side it was on";
    }
}

TEST(WaypointTravellerTest, ResumedOffThePathItHeadsStraightForItsNextWaypoint) {
    Route route;
    route.Frames(30);  // half way along the first side, making for waypoint 1
    route.traveller->SetMoving(false);
    const glm::vec3 offPath(1, 0, -3);
    route.traveller->GetTransform().SetPosition(offPath);
    // Still paused: a step taken here would spoil the distance measured from offPath below.
    route.Frames(10);
    route.traveller->SetMoving(true);
    route.Frames(15);
    const glm::vec3 toNext = glm::normalize(kSquare[1] - offPath);
    const glm::vec3 moved = route.Position() - offPath;
    // 15 frames at 4 m/s make 1 m.
    EXPECT_NEAR(glm::length(moved), 1.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(moved), toNext), 1.0f, 1e-4f);
    EXPECT_EQ(route.traveller->CurrentIndex(), 1);
    EXPECT_EQ(route.traveller->NextWaypoint(), kSquare[1]);
    // Waypoint 1 is sqrt(18), about 4.24 m, from offPath. After 75 frames it has gone 5 m, so it
    // is past that corner and on the second side.
    route.Frames(60);
    EXPECT_EQ(route.traveller->CurrentIndex(), 2) << "then it goes on round the square";
}

}  // namespace
}  // namespace bw
