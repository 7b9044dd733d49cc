/*
 * Loads a whole level from scene text and checks that its navigation works without further setup.
 * YardSource hands the text to the scene parser, the engine creates the components, and the mesh
 * is expected to be ready once the frame of the load is finished. The test then checks the fields
 * read from the text, the path shut off by the door, and a guard walking through after carving is
 * switched off. The round is run twice on one engine, so state left from the first load would show
 * in the second.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavMeshObstacle.hpp"
#include "engine/navigation/NavMeshSystem.hpp"
#include "engine/navigation/NavigationComponents.hpp"
#include "engine/navigation/WaypointTraveller.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"

namespace bw {
namespace {

// A walled yard split by a wall whose only gap is shut by a door leaf, a guard walking it and a
// lamp on a rail.
const char* const kYard = R"({
  "name": "yard", "buildIndex": 1,
  "navigation": { "agentRadius": 0.35, "agentHeight": 1.8 },
  "objects": [
    { "id": "floor", "position": [0, -0.1, 0],
      "components": [ { "type": "BoxCollider", "size": [20, 0.2, 20] } ] },
    { "id": "wallWest", "position": [-5.5, 1, 0],
      "components": [ { "type": "BoxCollider", "size": [9, 2, 0.5] } ] },
    { "id": "wallEast", "position": [5.5, 1, 0],
      "components": [ { "type": "BoxCollider", "size": [9, 2, 0.5] } ] },
    { "id": "door", "position": [0, 1, 0],
      "components": [ { "type": "BoxCollider", "size": [2, 2, 0.2] },
                      { "type": "NavMeshObstacle", "size": [2, 2, 0.2], "carving": true } ] },
    { "id": "guard", "position": [0, 0, -6],
      "components": [ { "type": "NavMeshAgent", "speed": 5, "stoppingDistance": 0.5, "autoBraking": false } ] },
    { "id": "lamp", "position": [-8, 3, 8],
      "components": [ { "type": "WaypointTraveller", "waypoints": [[-8, 3, 8], [8, 3, 8], [8, 3, 4]],
                        "speed": 1.5, "pingPong": true, "turnSpeed": 45, "moving": false } ] }
  ]
})";

// Serves the same yard whatever scene is asked for; the name only goes into the file name handed
// to the parser.
class YardSource : public SceneSource {
public:
    std::shared_ptr<const PreparedScene> Prepare(std::string_view name) override {
        return SceneFile::Parse(kYard, std::string(name) + ".json", templates_);
    }
    std::shared_ptr<const PreparedScene> Prepare(int) override { return Prepare("yard"); }

private:
    TemplateLibrary templates_;
};

// Throws when nothing is found, which gtest reports as a failure of the test, instead of returning
// a reference to nothing.
template <class T>
T& Find(Engine& engine) {
    T* found = engine.FindObjectOfType<T>();
    if (found == nullptr) throw std::runtime_error("missing component");
    return *found;
}

TEST(NavigationSceneTest, ALoadedLevelGetsItsMeshWithFieldsAndCarvingFromTheFile) {
    // The scene text names its components by type, so the types have to be registered before the
    // level is loaded.
    RegisterPhysicsComponents(ComponentRegistry::Global());
    RegisterNavigationComponents(ComponentRegistry::Global());
    RegisterNavigationComponents(ComponentRegistry::Global());  // again: harmless

    Engine engine;
    engine.SetSceneSource(std::make_shared<YardSource>());
    // Loaded twice: the second load must rebuild for the new objects, not trip over the old ones.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        engine.LoadScene("yard");
        // Nothing is looked up before the frame is finished, so that in the second round the
        // components found are those of the new load.
        engine.FinishFrame();

        NavMeshAgent& guard = Find<NavMeshAgent>(engine);
        // 5 and 0.5 have exact float values, so plain equality is enough here.
        EXPECT_EQ(guard.speed, 5.0f);
        EXPECT_EQ(guard.stoppingDistance, 0.5f);
        EXPECT_FALSE(guard.autoBraking);
        const NavMeshObstacle& door = Find<NavMeshObstacle>(engine);
        EXPECT_EQ(door.size, glm::vec3(2, 2, 0.2f));
        EXPECT_TRUE(door.carving);
        const WaypointTraveller& lamp = Find<WaypointTraveller>(engine);
        ASSERT_EQ(lamp.waypoints.size(), 3u);
        EXPECT_EQ(lamp.waypoints[2], glm::vec3(8, 3, 4));
        EXPECT_TRUE(lamp.pingPong);
        EXPECT_EQ(lamp.turnSpeed, 45.0f);
        EXPECT_FALSE(lamp.moving);

        NavMeshSystem& nav = NavMeshSystem::Of(engine);
        ASSERT_TRUE(nav.HasWalkableSurface()) << "the mesh is built when the scene loads";
        std::vector<glm::vec3> corners;
        // Starts as true, so the false expected below must have been written by CalculatePath.
        bool complete = true;
        ASSERT_TRUE(nav.CalculatePath({0, 0, -6}, {0, 0, 6}, corners, &complete));
        EXPECT_FALSE(complete) << "the door carves at once";
        // Without this check a far side missing from the mesh would also explain the incomplete
        // path.
        EXPECT_TRUE(nav.SamplePosition({0, 0, 6}, 0.2f).has_value()) << "the far side is walkable";

        // The door's own collider is not baked: with carving off the guard walks through.
        Find<NavMeshObstacle>(engine).SetCarving(false);
        ASSERT_TRUE(guard.SetDestination({0, 0, 6}));
        // From z = -6 to within 0.5 of z = 6 is 11.5 m, about 2.3 s at 5 m/s. The limit of 300
        // frames is 5 s, so it is reached only by a guard that is stuck or far too slow.
        for (int frame = 0; frame < 300 && guard.HasPath(); ++frame) engine.Tick(1.0 / 60);
        EXPECT_FALSE(guard.HasPath());
        // The guard stops 0.5 m short, its stopping distance. One frame at 5 m/s covers 0.083 m,
        // so the tolerance of 0.1 leaves room for the last step.
        EXPECT_NEAR(glm::distance(guard.GetTransform().Position(), glm::vec3(0, 0, 6)), 0.5f, 0.1f);
    }
}

}  // namespace
}  // namespace bw
