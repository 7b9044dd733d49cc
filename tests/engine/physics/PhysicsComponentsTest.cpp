/*
 * Checks that the physics components are registered with the right fields and that a scene written
 * as JSON turns into working physics. The first test reads field names back from the global
 * registry. The second registers the types, parses the scene text, loads it and lets it run, then
 * looks at the result through component fields, positions and rays. Registration comes before
 * parsing in that test, so it doesn't depend on the other having run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/physics/PhysicsFixture.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;

// The type must already be registered. Names keep the registry's order, which the tests compare as
// well.
std::vector<std::string> FieldNames(const char* type) {
    std::vector<std::string> names;
    for (const FieldInfo& f : ComponentRegistry::Global().Find(type)->fields) names.push_back(f.name);
    return names;
}

TEST(PhysicsComponentsTest, RegistersEachTypeOnceWithItsFields) {
    RegisterPhysicsComponents(ComponentRegistry::Global());
    // The second call must change nothing: ElementsAre demands the exact list, so a field added
    // twice would fail.
    RegisterPhysicsComponents(ComponentRegistry::Global());
    EXPECT_THAT(FieldNames("BoxCollider"), ElementsAre("isTrigger", "center", "size"));
    EXPECT_THAT(FieldNames("SphereCollider"), ElementsAre("isTrigger", "center", "radius"));
    EXPECT_THAT(FieldNames("CapsuleCollider"),
                ElementsAre("isTrigger", "center", "radius", "height", "direction"));
    EXPECT_THAT(FieldNames("MeshCollider"), ElementsAre("isTrigger", "vertices", "indices"));
    EXPECT_THAT(FieldNames("Rigidbody"),
                ElementsAre("mass", "drag", "angularDrag", "useGravity", "isKinematic", "freezeRotation",
                            "freezeRotationX", "freezeRotationY", "freezeRotationZ", "freezePositionX",
                            "freezePositionY", "freezePositionZ"));
}

// The floor is 1 thick and centred at y = -0.5, so its top is at y = 0 and the heights below can
// be read from there.
const char* const kYard = R"({
  "name": "yard", "buildIndex": 0,
  "objects": [
    { "id": "floor", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
    { "id": "crate", "name": "Crate", "tag": "MovingBox", "layer": 11, "position": [0, 3, 0],
      "components": [ { "type": "BoxCollider", "size": [1, 1, 1] },
                      { "type": "Rigidbody", "mass": 4, "freezeRotation": true } ] },
    { "id": "zone", "position": [5, 0, 0],
      "components": [ { "type": "SphereCollider", "isTrigger": true, "radius": 1.5, "center": [0, 1, 0] } ] },
    { "id": "guard", "position": [-5, 0, 0], "layer": 9,
      "components": [ { "type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0] } ] },
    { "id": "ramp", "position": [0, 0, 5],
      "components": [ { "type": "MeshCollider", "vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "indices": [0, 1, 2] } ] }
  ]
})";

class PhysicsSceneTest : public PhysicsFixture {};

TEST_F(PhysicsSceneTest, SceneFilesBuildWorkingPhysics) {
    RegisterPhysicsComponents(ComponentRegistry::Global());
    TemplateLibrary templates;
    engine.LoadScene(SceneFile::Parse(kYard, "yard.json", templates));
    // Carries out the queued load, so the objects exist before the first Tick.
    engine.FinishFrame();
    // Long enough for the crate to drop from y = 3 and come to rest.
    Tick(90);
    GameObject* crate = nullptr;
    // Matches the "name" value, not the id, which differs in its case.
    for (const auto& o : engine.ActiveScene().Objects())
        if (o->Name() == "Crate") crate = o.get();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetComponent<Rigidbody>()->mass, 4.0f);
    EXPECT_TRUE(crate->GetComponent<Rigidbody>()->freezeRotation);
    // At rest the centre is half the crate's height above the floor; the tolerance allows for how
    // the solver settles contacts.
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_EQ(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20)->Tag(), "MovingBox");
    // The sphere's centre is at y = 1, so its top is at 2.5 and the ray from 10 travels 7.5. The
    // zone is a trigger, so this also shows that a plain ray hits triggers.
    EXPECT_NEAR(physics.Raycast({5, 10, 0}, {0, -1, 0}, 20)->distance, 7.5f, 1e-3f);
    // At half the capsule's height the side is at x = -5 - 0.35, which is 2.65 from -8.
    EXPECT_NEAR(physics.Raycast({-8, 0.9f, 0}, {1, 0, 0}, 20)->distance, 2.65f, 1e-3f);
    EXPECT_NEAR(physics.Raycast({0.2f, 1, 5.2f}, {0, -1, 0}, 20)->distance, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace bw::test
