// Field values the game cannot use are load errors naming the file, the object and the field, not
// values quietly made positive or a failure in the middle of play.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/EngineComponents.hpp"
#include "engine/log/LogCapture.hpp"
#include "engine/navigation/NavMeshSystem.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/SceneLoadError.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "game/GameComponents.hpp"

namespace bw {
namespace {

TEST(FieldLimitsTest, OutOfRangeFieldsFailTheLoad) {
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterGameComponents(ComponentRegistry::Global());
    struct Case {
        std::string component;
        std::string message;
    };
    const std::vector<Case> cases = {
        {R"({"type": "CapsuleCollider", "radius": -0.35})",
         R"(field "radius": expected a number from 0 to 10000, got -0.35)"},
        {R"({"type": "CapsuleCollider", "height": -2})",
         R"(field "height": expected a number from 0 to 10000, got -2)"},
        {R"({"type": "BoxCollider", "size": [1, -1, 1]})",
         R"(field "size": expected numbers from 0 to 10000, got [1,-1,1])"},
        {R"({"type": "SphereCollider", "radius": 1e9})",
         R"(field "radius": expected a number from 0 to 10000)"},
        {R"({"type": "PlayerControls", "moveSpeed": -6})",
         R"(field "moveSpeed": expected a number from 0 to 100, got -6)"},
        {R"({"type": "EnemyControl", "runSpeed": -4.5})",
         R"(field "runSpeed": expected a number from 0 to 100)"},
        {R"({"type": "NavMeshAgent", "radius": 1000000})",
         R"(field "radius": expected a number from 0 to 5)"},
        // Each edge iteration and mesh step is a ray cast every frame: these froze the frame.
        {R"({"type": "FieldOfView", "viewAngle": 90, "edgeResolveIterations": 1000000000})",
         R"(field "edgeResolveIterations": expected a number from 0 to 16, got 1000000000)"},
        {R"({"type": "FieldOfView", "viewAngle": 90, "meshResolution": 100000})",
         R"(field "meshResolution": expected a number from 0 to 10, got 100000)"},
        // The guard's look is picked from its skins at start: none stopped the game.
        {R"({"type": "SwitchEnemySkin", "skins": []})", R"(field "skins": expected at least 1 item, got 0)"},
    };
    for (const Case& c : cases) {
        TemplateLibrary templates;
        const std::string text =
            R"({"name": "bad", "objects": [{"id": "thing", "components": [)" + c.component + "]}]}";
        try {
            SceneFile::Parse(text, "bad.json", templates);
            ADD_FAILURE() << c.component << ": loaded";
        } catch (const SceneLoadError& e) {
            EXPECT_THAT(e.what(), ::testing::StartsWith("bad.json: object \"thing\", " + c.message))
                << c.component;
        }
    }
}

TEST(FieldLimitsTest, AFloorTooLargeToNavigateIsNotBuiltAndSaysWhy) {
    RegisterEngineComponents(ComponentRegistry::Global());
    Engine engine;
    InstallEngineSystems(engine);
    // A kilometre of floor took 23 s to voxelise; a million overflowed Recast's counts.
    for (float side : {1000.0f, 1e9f}) {
        LogCapture log;
        engine.CreateGameObject("floor").AddComponent<BoxCollider>().size = {side, 0.2f, side};
        NavMeshSystem& navigation = NavMeshSystem::Of(engine);
        navigation.Build();
        EXPECT_FALSE(navigation.IsBuilt());
        EXPECT_THAT(log.Lines(),
                    ::testing::Contains(::testing::AllOf(
                        ::testing::StartsWith("navigation mesh not built: the navigated area is"),
                        ::testing::HasSubstr("at most 204.8 m a side"))));
    }
}

}  // namespace
}  // namespace bw
