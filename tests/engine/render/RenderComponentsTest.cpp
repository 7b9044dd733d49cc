/*
 * Checks the rules of mesh data, the reading of renderer components from scene JSON, and the
 * lookup and projection of the main camera. The mesh and field-of-view tests work on plain values
 * with no engine. The scene tests share a fixture that registers the component types and then puts
 * each test's objects through parsing, loading and one finished frame. A wrong field value
 * therefore surfaces as a SceneLoadError naming the object and the field, and good values are read
 * back from the live components.
 */
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/EngineComponents.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/SceneLoadError.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/HumanoidRenderer.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"

namespace bw::test {
namespace {

using ::testing::HasSubstr;

TEST(MeshTest, TrianglesMustIndexTheVertices) {
    Mesh mesh;
    mesh.name = "View Mesh";
    mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    // Read after SetVertices, so the rise checked below comes from SetTriangles alone.
    const auto before = mesh.Version();
    mesh.SetTriangles({0, 1, 2});
    EXPECT_GT(mesh.Version(), before);

    struct Case {
        std::vector<int> triangles;
        const char* message;
    };
    // With three vertices the valid indices are 0 to 2, so 3 is the first one past the end. {0, 1}
    // holds only valid indices, which leaves its count as the one reason to refuse it.
    for (const Case& c : {Case{{0, 1}, "triangle index count 2 is not a multiple of 3"},
                          Case{{0, 1, 3}, "triangle index 3 is outside its 3 vertices"},
                          Case{{0, -1, 2}, "triangle index -1 is outside its 3 vertices"}}) {
        try {
            mesh.SetTriangles(c.triangles);
            ADD_FAILURE() << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
            // The mesh's name has to be in the message too, so that a bad mesh can be told from
            // the others.
            EXPECT_THAT(e.what(), HasSubstr("View Mesh"));
        }
    }
    EXPECT_EQ(mesh.Triangles().size(), 3u);  // a refused set leaves the mesh as it was
}

TEST(MeshTest, NormalsOfAClockwiseFloorTrianglePointUp) {
    // Seen from above (+Y) in a left-handed frame, origin → forward (+Z) → right (+X) is clockwise,
    // the winding a vision cone fan uses.
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {5, 5, 5}});
    // The edges from vertex 0 are (0, 0, 1) and (1, 0, 0); their cross product in that order is
    // (0, 1, 0), so this winding gives +Y. Swapping two indices would turn the normals down.
    mesh.SetTriangles({0, 1, 2});
    mesh.RecalculateNormals();
    // An assert rather than an expect, because the lines below index up to 3.
    ASSERT_EQ(mesh.Normals().size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_GT(mesh.Normals()[i].y, 0.99f) << i;
    EXPECT_EQ(mesh.Normals()[3], glm::vec3(0, 1, 0));  // unused vertex: a defined normal, not NaN
}

// Each test gets an engine of its own, while the component registry is global. Registration is
// repeated for every test, so it has to bear being run again when several tests share a process.
class RenderSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents(ComponentRegistry::Global());
        InstallEngineSystems(engine);
    }
    // Takes the inside of the "objects" array: one or more JSON objects separated by commas,
    // without the brackets. Errors from parsing or loading pass through to the caller. The
    // template library lives only for the length of the call, so these scenes refer to no
    // templates.
    void Load(const std::string& objects) {
        TemplateLibrary templates;
        engine.LoadScene(
            SceneFile::Parse(R"({ "name": "r", "objects": [)" + objects + "] }", "r.json", templates));
        engine.FinishFrame();
    }
    Engine engine;
};

TEST_F(RenderSceneTest, SceneFilesSetTheRenderers) {
    Load(R"(
        { "id": "siren", "components": [
            { "type": "MeshFilter", "shape": "cylinder", "size": [0.5, 0.2, 0.5], "center": [0, 0.1, 0] },
            { "type": "MeshRenderer", "color": "#FF000080", "castShadows": false } ] },
        { "id": "beam", "components": [
            { "type": "LineRenderer", "positions": [[0, 1, 0], [4, 1, 0]], "width": 0.2, "widthMultiplier": 0.5,
              "color": [1, 0, 0, 1] } ] },
        { "id": "spot", "components": [
            { "type": "SpriteRenderer", "sprite": "spot", "size": [3, 3], "tint": [0, 1, 0, 0.5] } ] })");

    // The scene holds one component of each type looked up here, so a search by type can only find
    // the intended one.
    const MeshFilter& filter = *engine.FindObjectOfType<MeshFilter>();
    EXPECT_EQ(filter.shape, "cylinder");
    EXPECT_EQ(filter.size, glm::vec3(0.5f, 0.2f, 0.5f));
    const MeshRenderer& siren = *engine.FindObjectOfType<MeshRenderer>();
    EXPECT_EQ(siren.Filter(), &filter);
    // The last two hex digits are alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_EQ(siren.MaterialColor(), Color(1, 0, 0, 128 / 255.0f));
    EXPECT_FALSE(siren.castShadows);

    LineRenderer& beam = *engine.FindObjectOfType<LineRenderer>();
    EXPECT_EQ(beam.PositionCount(), 2);
    // The drawn width is width times widthMultiplier: 0.2 * 0.5 = 0.1.
    EXPECT_FLOAT_EQ(beam.DrawnWidth(), 0.1f);
    beam.SetPosition(1, {2, 1, 0});
    EXPECT_EQ(beam.GetPosition(1), glm::vec3(2, 1, 0));
    // Two positions make 0 and 1 the valid indices. Setting does not grow the line, so index 2
    // throws just as -1 does.
    EXPECT_THROW(beam.SetPosition(2, {}), std::out_of_range);
    EXPECT_THROW((void)beam.GetPosition(-1), std::out_of_range);

    const SpriteRenderer& spot = *engine.FindObjectOfType<SpriteRenderer>();
    EXPECT_EQ(spot.sprite, "spot");
    EXPECT_EQ(spot.size, glm::vec2(3, 3));
    EXPECT_EQ(spot.Tint(), Color(0, 1, 0, 0.5f));
}

TEST_F(RenderSceneTest, AnUnknownShapeIsReportedWhenTheSceneLoads) {
    try {
        Load(R"({ "id": "crate", "components": [ { "type": "MeshFilter", "shape": "cube" } ] })");
        // Reached only when nothing was thrown; without it a scene that loads would pass the test.
        ADD_FAILURE() << "loaded";
    } catch (const SceneLoadError& e) {
        EXPECT_THAT(e.what(), HasSubstr(R"(object "crate", field "shape": unknown shape "cube")"));
    }
}

TEST_F(RenderSceneTest, AnUnknownHumanoidPartIsReportedWhenTheSceneLoads) {
    try {
        Load(R"({ "id": "guard", "components": [ { "type": "HumanoidRenderer", "part": "legs" } ] })");
        ADD_FAILURE() << "loaded";
    } catch (const SceneLoadError& e) {
        EXPECT_THAT(e.what(), HasSubstr(R"(object "guard", field "part": unknown part "legs")"));
    }
}

TEST_F(RenderSceneTest, TheMainCameraIsTheTaggedOneAndProjectsItsForwardToTheScreenCentre) {
    // "spare" comes first, so scene order alone would pick it and only the tag can make "eye" win.
    // The 90 degree turn about X points the eye's forward from +Z to -Y.
    Load(R"(
        { "id": "spare", "components": [ { "type": "Camera" } ] },
        { "id": "eye", "tag": "MainCamera", "position": [0, 14, -3], "rotation": [90, 0, 0],
          "components": [ { "type": "Camera", "fieldOfView": 40 } ] })");
    Camera* main = Camera::Main(engine);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetGameObject().Name(), "eye");

    // Looking straight down from 14 m: the point below is the centre, +X (right) is right on screen
    // and +Z (forward in the level) is up on screen.
    const glm::vec3 below = main->WorldToScreenPoint({0, 0, -3});
    // Half of a 540 by 960 screen, with y growing upwards. z is the distance from the camera, here
    // the full 14 m of its height.
    EXPECT_NEAR(below.x, 270, 0.01);
    EXPECT_NEAR(below.y, 480, 0.01);
    EXPECT_NEAR(below.z, 14, 1e-4);
    EXPECT_GT(main->WorldToScreenPoint({1, 0, -3}).x, 270);
    EXPECT_GT(main->WorldToScreenPoint({0, 0, -2}).y, 480);

    // With the tagged camera off, the lookup falls back to the untagged one instead of returning
    // null.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine)->GetGameObject().Name(), "spare");
}

TEST(CameraTest, HorizontalFieldOfViewBecomesVertical) {
    // The second argument is width over height; at 1 both angles are equal. For 9:16 it is 0.5625,
    // and 2 * atan(tan(16.5°) / 0.5625) comes to about 55.55.
    EXPECT_NEAR(Camera::VerticalFromHorizontalFov(90.0f, 1.0f), 90.0f, 1e-4);
    // 33 degrees across a 9:16 phone is about 55.5 degrees top to bottom.
    EXPECT_NEAR(Camera::VerticalFromHorizontalFov(33.0f, 0.5625f), 55.55f, 0.02);
}

}  // namespace
}  // namespace bw::test
