/*
 * Walks NavMeshAgents over small levels made of boxes and checks their routes, arrival, turning
 * and reaction to being stopped, disabled or moved. Each test places its geometry and agents,
 * builds the mesh, and only then sets a destination and runs frames of 1/60 s. An agent has
 * arrived when it no longer has a path, so most waits run until HasPath turns false, under a frame
 * limit. Positions are compared with some slack because the mesh comes from a voxel grid.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/log/LogCapture.hpp"
#include "engine/navigation/NavLevel.hpp"
#include "engine/navigation/NavMeshObstacle.hpp"

namespace bw::test {
namespace {

// Counted in frames: 600 / 60 = 10 s.
constexpr int kTenSeconds = 600;

// A wall across the middle of the floor, with room to walk round either end.
struct WallLevel : NavLevel {
    // The floor reaches from -10 to 10 in x, which leaves 4 m free at either end of the wall.
    static constexpr float kWallX0 = -6, kWallX1 = 6, kWallZ0 = -0.25f, kWallZ1 = 0.25f;
    // Adds only the geometry. The mesh is left to the test, which calls Build once its agents are
    // in place.
    WallLevel() {
        Floor();
        Wall(kWallX0, kWallX1, kWallZ0, kWallZ1);
    }
};

TEST(NavMeshAgentTest, WalksRoundAWallWithoutEverCrossingItAndArrives) {
    WallLevel level;
    NavMeshAgent& agent = level.Agent({0, 0, -4});
    level.Build();
    const glm::vec3 goal(0, 0, 4);
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.HasPath());

    // Starts far above any real distance, so the first frame replaces it.
    float closestToWall = 1e9f;
    const int frames = level.RunUntil(
        [&] { return !agent.HasPath(); }, 2 * kTenSeconds,
        [&] {
            const glm::vec3 p = NavLevel::PositionOf(agent);
            // Sampled after every frame, so a brief cut through the wall would bring the minimum
            // to 0 even if the agent ended up in the right place.
            closestToWall =
                std::min(closestToWall, NavLevel::DistanceToRect(p, WallLevel::kWallX0, WallLevel::kWallX1,
                                                                 WallLevel::kWallZ0, WallLevel::kWallZ1));
        });
    // RunUntil gives -1 when the limit passes first.
    ASSERT_GT(frames, 0) << "the agent never arrived";
    // The mesh keeps its centre a radius off the wall; a little slack for the voxel grid.
    EXPECT_GT(closestToWall, agent.radius - 0.1f);
    // Compared in the floor plane only, so the height of the mesh does not count.
    EXPECT_LT(glm::distance(NavLevel::Flat(NavLevel::PositionOf(agent)), NavLevel::Flat(goal)), 0.05f);
    // Round a 12 m wall: far longer than the straight 8 m, far shorter than circling the floor.
    EXPECT_GT(frames * NavLevel::kFrame * agent.speed, 12.0);
    EXPECT_LT(frames * NavLevel::kFrame, 10.0);
}

TEST(NavMeshAgentTest, RemainingDistanceFollowsThePathAndEndsWithinTheStoppingDistance) {
    struct Case {
        float stoppingDistance;
        bool autoBraking;
    };
    // Each combination gets a level of its own. Without auto braking the agent must still not
    // overshoot, which the distance check at the end would show.
    for (const Case c : {Case{0.0f, true}, Case{1.5f, true}, Case{0.0f, false}, Case{0.5f, false}}) {
        SCOPED_TRACE(testing::Message() << "stopping " << c.stoppingDistance << " braking " << c.autoBraking);
        WallLevel level;
        NavMeshAgent& agent = level.Agent({0, 0, -4});
        agent.stoppingDistance = c.stoppingDistance;
        agent.autoBraking = c.autoBraking;
        level.Build();
        const glm::vec3 goal(0, 0, 4);
        ASSERT_TRUE(agent.SetDestination(goal));
        // Measured along the path round the wall, not as the crow flies (8 m).
        EXPECT_GT(agent.RemainingDistance(), 12.0f);

        float previous = agent.RemainingDistance();
        bool neverGrew = true;
        const int frames = level.RunUntil([&] { return !agent.HasPath(); }, 2 * kTenSeconds,
                                          [&] {
                                              // The small allowance absorbs rounding; a real
                                              // detour or a jump to a longer path would exceed it.
                                              neverGrew =
                                                  neverGrew && agent.RemainingDistance() <= previous + 1e-3f;
                                              previous = agent.RemainingDistance();
                                          });
        ASSERT_GT(frames, 0);
        EXPECT_TRUE(neverGrew);
        EXPECT_LE(agent.RemainingDistance(), c.stoppingDistance + 1e-3f);
        // A straight line is enough here, because what remains of the path near the goal has no
        // corner left.
        const float left = glm::distance(NavLevel::PositionOf(agent), agent.Destination());
        EXPECT_NEAR(left, c.stoppingDistance, 0.06f);
        // It stays put once there.
        const glm::vec3 stop = NavLevel::PositionOf(agent);
        // One more second without a path: leftover speed would carry the agent on.
        level.Frames(60);
        EXPECT_LT(glm::distance(NavLevel::PositionOf(agent), stop), 1e-3f);
    }
}

// The length from where the agent stands along the corners of its path.
float CornersLength(const NavMeshAgent& agent) {
    std::vector<glm::vec3> corners;
    agent.PathCorners(corners);
    // Measuring starts at the agent, not at the first corner, so the leg it is walking on counts
    // in full. Without corners the length is 0.
    glm::vec3 previous = NavLevel::PositionOf(agent);
    float length = 0;
    for (const glm::vec3& corner : corners) {
        length += glm::distance(previous, corner);
        previous = corner;
    }
    return length;
}

TEST(NavMeshAgentTest, RemainingDistanceIsThePathLengthAsTheAgentLastWalkedItHoweverLateItIsRead) {
    struct Case {
        const char* what;
        bool carveWhileStopped;  // the mesh under the path is rebuilt before the distance is read
    };
    for (const Case c : {Case{"stopped", false}, Case{"stopped, then a box carved across the path", true}}) {
        SCOPED_TRACE(c.what);
        WallLevel level;
        NavMeshAgent& agent = level.Agent({0, 0, -4});
        // Set up before the mesh is built, but it carves only once SetCarving turns that on below.
        NavMeshObstacle& box = level.engine.CreateGameObject("Box").AddComponent<NavMeshObstacle>();
        box.GetTransform().SetPosition({0, 1, 3});
        box.size = {2, 2, 0.5f};
        level.Build();
        const glm::vec3 goal(0, 0, 4);
        ASSERT_TRUE(agent.SetDestination(goal));
        // 40 frames are two thirds of a second. The remaining distance is deliberately not read
        // before or during them, so a value worked out late must still match the walk.
        level.Frames(40);  // on the way to the end of the wall, nothing read
        const float walked = CornersLength(agent);
        // Confirms that the path still bends round the wall; on a straight path the comparison
        // below would prove little.
        ASSERT_GT(walked, glm::distance(NavLevel::PositionOf(agent), goal) + 1.0f) << "a path round the wall";

        // Stopping first keeps the agent where the length was measured, so any change in the
        // distance would come from the rebuilt mesh.
        agent.SetStopped(true);
        box.SetCarving(c.carveWhileStopped);
        level.Frames(10);
        EXPECT_EQ(box.IsCarved(), c.carveWhileStopped);
        // The same length is expected in both cases: a stopped agent keeps reporting the path it
        // last walked, even after the box is carved.
        EXPECT_NEAR(agent.RemainingDistance(), walked, 1e-4f);
    }
}

TEST(NavMeshAgentTest, ADestinationOffTheMeshLeadsToTheNearestReachablePoint) {
    struct Case {
        const char* what;
        glm::vec3 target;
        glm::vec3 expected;  // where the agent ends up (floor height)
    };
    // The floor ends at x = 10; agents keep 0.4 m (radius on the voxel grid) from its edge and from
    // the 4 x 4 m block, whose top is walkable but cannot be reached.
    const Case cases[] = {
        {"beyond the floor's edge", {15, 0, 0}, {9.6f, 0, 0}},
        {"inside a solid block", {0, 0, 4}, {0, 0, 2.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavLevel level;
        level.Floor();
        level.Box("Block", {0, 0.5f, 5}, {4, 1, 4});
        NavMeshAgent& agent = level.Agent({0, 0, -5});
        level.Build();
        ASSERT_TRUE(agent.SetDestination(c.target));
        // Destination gives the point moved onto the mesh, not the one asked for.
        EXPECT_LT(glm::distance(NavLevel::Flat(agent.Destination()), NavLevel::Flat(c.expected)), 0.25f);
        ASSERT_GT(level.RunUntil([&] { return !agent.HasPath(); }, kTenSeconds), 0);
        EXPECT_LT(glm::distance(NavLevel::Flat(NavLevel::PositionOf(agent)), NavLevel::Flat(c.expected)),
                  0.25f);
        // The top of the block is at y = 1, so this also shows that the agent did not end up
        // there.
        EXPECT_NEAR(NavLevel::PositionOf(agent).y, 0.0f, 0.1f);
    }
}

TEST(NavMeshAgentTest, TurnsTowardItsMotionNoFasterThanItsAngularSpeed) {
    NavLevel level;
    level.Floor();
    NavMeshAgent& agent = level.Agent({-5, 0, 0});  // faces +Z
    agent.angularSpeed = 90;
    agent.acceleration = 100;  // at full speed at once, so the turn is all that lags
    level.Build();
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    auto yaw = [&] {
        // Yaw is 0 along +Z and 90 along +X, the direction of the goal.
        const glm::vec3 f = agent.GetTransform().Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    };
    // Half a second at 90 degrees per second gives 45.
    level.Frames(30);
    EXPECT_NEAR(yaw(), 45.0f, 3.0f);
    // After 1.5 s in all the turn could have reached 135 degrees, but it must stop at 90, where
    // facing and motion agree.
    level.Frames(60);
    EXPECT_NEAR(yaw(), 90.0f, 1.0f);
}

TEST(NavMeshAgentTest, StoppingKeepsThePathWhileDisablingDropsIt) {
    NavLevel level;
    level.Floor();
    NavMeshAgent& agent = level.Agent({-8, 0, 0});
    level.Build();
    const glm::vec3 goal(8, 0, 0);
    ASSERT_TRUE(agent.SetDestination(goal));
    level.Frames(60);

    agent.SetStopped(true);
    glm::vec3 held = NavLevel::PositionOf(agent);
    level.Frames(60);
    // Nothing ran between stopping and noting the position, so even a short braking distance would
    // show.
    EXPECT_LT(glm::distance(NavLevel::PositionOf(agent), held), 1e-3f) << "a stopped agent halts at once";
    EXPECT_TRUE(agent.HasPath());
    agent.SetStopped(false);
    // No new destination is given: the kept path has to be enough to move on.
    level.Frames(30);
    EXPECT_GT(NavLevel::PositionOf(agent).x, held.x + 0.5f);

    agent.SetEnabled(false);
    held = NavLevel::PositionOf(agent);
    level.Frames(60);
    // Compared exactly, since a disabled agent must leave its transform alone.
    EXPECT_EQ(NavLevel::PositionOf(agent), held);
    EXPECT_FALSE(agent.HasPath());
    // While disabled it refuses orders, and the earlier path does not come back when it is enabled
    // again.
    EXPECT_FALSE(agent.SetDestination(goal));

    agent.SetEnabled(true);
    level.Frames(60);
    EXPECT_LT(glm::distance(NavLevel::PositionOf(agent), held), 1e-3f) << "enabled again it waits for orders";
    ASSERT_TRUE(agent.SetDestination(goal));
    ASSERT_GT(level.RunUntil([&] { return !agent.HasPath(); }, kTenSeconds), 0);
    EXPECT_LT(glm::distance(NavLevel::Flat(NavLevel::PositionOf(agent)), NavLevel::Flat(goal)), 0.05f);
}

TEST(NavMeshAgentTest, MovingItsTransformTakesTheAgentAlong) {
    WallLevel level;
    NavMeshAgent& agent = level.Agent({-8, 0, -4});
    level.Build();
    const glm::vec3 goal(-8, 0, 4);
    ASSERT_TRUE(agent.SetDestination(goal));
    level.Frames(20);
    // Picked up and put down on the far side of the wall, close to the goal.
    agent.GetTransform().SetPosition({-3, 0, 3});
    // One frame lets the agent take up the new position; the slack below leaves room for its first
    // step.
    level.Frame();
    EXPECT_LT(glm::distance(NavLevel::Flat(NavLevel::PositionOf(agent)), glm::vec2(-3, 3)), 0.1f);
    // The straight line from (-3, 3) to (-8, 4) is about 5.1 m, so the distance must already be
    // measured from the new place.
    EXPECT_LT(agent.RemainingDistance(), 6.0f);
    ASSERT_GT(level.RunUntil([&] { return !agent.HasPath(); }, kTenSeconds), 0);
    EXPECT_LT(glm::distance(NavLevel::Flat(NavLevel::PositionOf(agent)), NavLevel::Flat(goal)), 0.05f);
}

TEST(NavMeshAgentTest, WithoutWalkableFloorAgentsStayPutAndTheLevelSaysSoOnce) {
    // Declared before the level, so it records from the level's construction until after its
    // destruction.
    LogCapture log;
    NavLevel level;
    level.Box("Pillar", {0, 1, 0}, {0.3f, 2, 0.3f});  // too narrow to stand on
    NavMeshAgent& first = level.Agent({3, 0, 0});
    NavMeshAgent& second = level.Agent({-3, 0, 0});
    level.Build();
    EXPECT_FALSE(level.Nav().HasWalkableSurface());
    EXPECT_FALSE(first.SetDestination({3, 0, 5}));
    EXPECT_FALSE(second.SetDestination({-3, 0, 5}));
    level.Frames(30);
    // Exact equality: without a mesh the agents are neither moved nor snapped anywhere.
    EXPECT_EQ(NavLevel::PositionOf(first), glm::vec3(3, 0, 0));
    EXPECT_EQ(NavLevel::PositionOf(second), glm::vec3(-3, 0, 0));
    const std::vector<std::string> lines = log.Lines();
    // Two agents, two refused destinations and 30 frames must still produce a single message. Only
    // part of its text is matched, so the rest may change.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("no walkable floor") != std::string::npos; }),
        1);
}

}  // namespace
}  // namespace bw::test
