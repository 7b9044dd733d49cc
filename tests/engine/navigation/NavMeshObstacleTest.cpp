/*
 * Checks what a carving obstacle in a doorway does to path queries and to agents on their way.
 * DoorLevel sets up the wall, the gap and the door; the tests build the mesh, switch the obstacle
 * and run two frames before asking for a path again, so that the mesh can take up the change.
 * Agents are followed by the furthest z they reach, since they start at negative z and the door
 * stands at z = 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/navigation/NavLevel.hpp"
#include "engine/navigation/NavMeshObstacle.hpp"

namespace bw::test {
namespace {

// A wall across the floor at z = 0 whose only gap, 2 m wide at x = 0, holds a door leaf: a box
// collider (which must not be baked) with a carving obstacle over it.
struct DoorLevel : NavLevel {
    // The component belongs to the leaf object in the level's engine, so the pointer must not
    // outlive the level.
    NavMeshObstacle* door = nullptr;
    DoorLevel() {
        Floor();
        Wall(-10, -1, -0.25f, 0.25f);
        Wall(1, 10, -0.25f, 0.25f);
        GameObject& leaf = Box("Door", {0, 1, 0}, {2, 2, 0.2f});
        door = &leaf.AddComponent<NavMeshObstacle>();
        door->size = {2, 2, 0.2f};
        door->SetCarving(true);
    }
    // CalculatePath can succeed with a path that ends short of the goal, so its result alone does
    // not show that the way is open.
    bool PathComplete(const glm::vec3& from, const glm::vec3& to) {
        std::vector<glm::vec3> corners;
        bool complete = false;
        return Nav().CalculatePath(from, to, corners, &complete) && complete;
    }
};

TEST(NavMeshObstacleTest, AClosedDoorBlocksTheGapUntilItStopsCarving) {
    DoorLevel level;
    NavMeshAgent& agent = level.Agent({0, 0, -5});
    level.Build();
    const glm::vec3 goal(0, 0, 5);
    EXPECT_FALSE(level.PathComplete({0, 0, -5}, goal));
    // A goal behind the door is accepted, but the destination becomes the nearest end the agent
    // can reach.
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_LT(agent.Destination().z, 0.0f) << "the reachable end is on this side of the door";

    // Starts below any position in the level, so the first sample replaces it. The condition below
    // never holds, so the run goes to its limit of 360 frames and the maximum covers the whole
    // walk.
    float furthest = -1e9f;
    level.RunUntil([] { return false; }, 360,
                   [&] { furthest = std::max(furthest, NavLevel::PositionOf(agent).z); });
    // -0.25 is the near face of the walls on either side of the door.
    EXPECT_LT(furthest, -0.25f) << "the agent went through a closed door";
    EXPECT_GT(furthest, -1.5f) << "the agent should wait at the door";
    EXPECT_FALSE(agent.HasPath());

    level.door->SetCarving(false);
    level.Frames(2);
    EXPECT_TRUE(level.PathComplete({0, 0, -5}, goal));
    // No new SetDestination is made: the agent still wants its first goal and sets off again once
    // the gap opens.
    ASSERT_GT(level.RunUntil([&] { return !agent.HasPath(); }, 600), 0);
    EXPECT_LT(glm::distance(NavLevel::Flat(NavLevel::PositionOf(agent)), NavLevel::Flat(goal)), 0.05f);

    // Closed again behind it: the way back is shut.
    level.door->SetCarving(true);
    level.Frames(2);
    EXPECT_FALSE(level.PathComplete(goal, {0, 0, -5}));
}

TEST(NavMeshObstacleTest, DisablingTheObstacleOrItsObjectOpensTheWay) {
    struct Case {
        const char* what;
        void (*open)(NavMeshObstacle&);
        void (*close)(NavMeshObstacle&);
    };
    // Lambdas without captures convert to the plain function pointers of Case.
    const Case cases[] = {
        {"component", [](NavMeshObstacle& o) { o.SetEnabled(false); },
         [](NavMeshObstacle& o) { o.SetEnabled(true); }},
        {"object", [](NavMeshObstacle& o) { o.GetGameObject().SetActive(false); },
         [](NavMeshObstacle& o) { o.GetGameObject().SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DoorLevel level;
        level.Build();
        const glm::vec3 a(0, 0, -5), b(0, 0, 5);
        EXPECT_FALSE(level.PathComplete(a, b));
        c.open(*level.door);
        level.Frames(2);
        EXPECT_TRUE(level.PathComplete(a, b));
        c.close(*level.door);
        level.Frames(2);
        EXPECT_FALSE(level.PathComplete(a, b));
    }
}

TEST(NavMeshObstacleTest, AnAgentCaughtWalkingWhenTheDoorShutsStopsAtIt) {
    DoorLevel level;
    // The door starts open so that the agent sets out on a path through the gap; the 30 frames
    // must leave it short of the door when this shuts.
    level.door->SetCarving(false);
    NavMeshAgent& agent = level.Agent({0, 0, -8});
    level.Build();
    ASSERT_TRUE(agent.SetDestination({0, 0, 8}));
    level.Frames(30);
    level.door->SetCarving(true);
    float furthest = -1e9f;
    level.RunUntil([] { return false; }, 360,
                   [&] { furthest = std::max(furthest, NavLevel::PositionOf(agent).z); });
    EXPECT_LT(furthest, -0.25f);
}

}  // namespace
}  // namespace bw::test
