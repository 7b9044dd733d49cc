/*
 * Checks that collider shapes agree in three views: the world triangles they append, the bounds
 * they report and what rays hit in the physics world. Tables of cases build a collider through a
 * callback on a posed object, then compare it with geometry worked out by hand. Direct geometry
 * calls need no frame, while the ray tests first tick the engine so that the colliders reach the
 * physics. The later tests change or break a shape while the engine runs and check that the rays
 * follow.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include <glm/geometric.hpp>

#include "engine/log/LogCapture.hpp"
#include "engine/object/Euler.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/PhysicsFixture.hpp"

namespace bw::test {
namespace {

class ColliderGeometryTest : public PhysicsFixture {};

// Vertices lie in one flat array, three floats each, so vertex i starts at 3 * i.
glm::vec3 Vertex(const std::vector<float>& xyz, int i) {
    const auto k = static_cast<std::size_t>(i) * 3;
    return {xyz[k], xyz[k + 1], xyz[k + 2]};
}

TEST_F(ColliderGeometryTest, TrianglesCloseTheSolidFaceOutAndLieInItsBounds) {
    struct Case {
        const char* what;
        std::function<Collider&(GameObject&)> make;
        std::size_t triangles;  // 0: any number
    };
    const Case cases[] = {
        {"box",
         [](GameObject& o) -> Collider& {
             auto& c = o.AddComponent<BoxCollider>();
             c.size = {2, 1, 3};
             c.center = {0, 0.5f, 0};
             return c;
         },
         12},
        {"sphere",
         [](GameObject& o) -> Collider& {
             auto& c = o.AddComponent<SphereCollider>();
             c.radius = 0.7f;
             return c;
         },
         0},
        {"capsule along x",
         [](GameObject& o) -> Collider& {
             auto& c = o.AddComponent<CapsuleCollider>();
             c.radius = 0.35f;
             c.height = 1.8f;
             c.direction = 0;
             c.center = {0, 0.9f, 0};
             return c;
         },
         0},
        {"mesh (a tetrahedron)",
         [](GameObject& o) -> Collider& {
             auto& c = o.AddComponent<MeshCollider>();
             // Each face is wound so that cross(b - a, c - a) points out. The first, 0, 1, 2, lies
             // in the plane y = 0 and gives (0, -1, 0), away from the tip at y = 1.
             c.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2});
             return c;
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& o = Object(c.what, {3, 1, -2});
        o.GetTransform().SetRotation(EulerToQuat({10, 35, 0}));
        // Uneven scale on top of a rotation, so that code which ignores either, or applies them in
        // the wrong order, puts vertices outside the bounds.
        o.GetTransform().SetLocalScale({1.5f, 1, 2});
        const Collider& collider = c.make(o);
        // Something there already: indices must count from the end of it.
        std::vector<float> xyz = {9, 9, 9};
        std::vector<int> triangles;
        collider.AppendWorldTriangles(xyz, triangles);
        ASSERT_EQ(triangles.size() % 3, 0u);
        if (c.triangles) {
            EXPECT_EQ(triangles.size() / 3, c.triangles);
        }
        const bw::Bounds b = collider.Bounds();
        // Widened a little, because vertices that lie exactly on the bounds may fall just outside
        // through rounding.
        const bw::Bounds bounds{b.min - 1e-4f, b.max + 1e-4f};
        glm::vec3 centre(0.0f);
        const int vertices = static_cast<int>(xyz.size() / 3);
        // Starts at 1 and divides by vertices - 1 to leave out the vertex put there beforehand;
        // (9, 9, 9) would fail the bounds check and pull the centre away.
        for (int i = 1; i < vertices; ++i) {
            const glm::vec3 v = Vertex(xyz, i);
            EXPECT_TRUE(bounds.Contains(v)) << i;
            centre += v / static_cast<float>(vertices - 1);
        }
        for (std::size_t t = 0; t < triangles.size(); t += 3) {
            // Index 0 is the vertex that was there before, so a triangle using it has not been
            // offset.
            ASSERT_GE(triangles[t], 1);
            const glm::vec3 a = Vertex(xyz, triangles[t]), b = Vertex(xyz, triangles[t + 1]),
                            d = Vertex(xyz, triangles[t + 2]);
            // The shapes are convex, so the mean of their vertices lies inside. A face looks
            // outwards when its normal points the same way as the line from that centre to the
            // middle of the face.
            EXPECT_GT(glm::dot(glm::cross(b - a, d - a), (a + b + d) / 3.0f - centre), 0.0f) << t / 3;
        }
    }
}

TEST_F(ColliderGeometryTest, BoundsFollowPoseScaleAndShape) {
    struct Case {
        const char* what;
        std::function<Collider&(GameObject&)> make;
        glm::vec3 min, max;
    };
    const Case cases[] = {
        {"box turned 90 degrees",
         [](GameObject& o) -> Collider& {
             // Half sizes (2, 1, 0.5) become (0.5, 1, 2), as a quarter turn about y swaps x and z.
             // Around the object at (1, 1, 0) that gives x from 0.5 to 1.5 and z from -2 to 2.
             o.GetTransform().SetRotation(EulerToQuat({0, 90, 0}));
             auto& c = o.AddComponent<BoxCollider>();
             c.size = {4, 2, 1};
             return c;
         },
         {0.5f, 0, -2},
         {1.5f, 2, 2}},
        {"sphere uses the largest scale",
         [](GameObject& o) -> Collider& {
             // The scale of 3 in y applies to the radius in all directions, 0.5 to 1.5, and lifts
             // the centre by 0.5 * 3. The middle is then at y = 2.5, so y runs from 1 to 4.
             o.GetTransform().SetLocalScale({1, 3, 1});
             auto& c = o.AddComponent<SphereCollider>();
             c.center = {0, 0.5f, 0};
             return c;
         },
         {-0.5f, 1, -1.5f},
         {2.5f, 4, 1.5f}},
        {"capsule shorter than its caps is a sphere",
         [](GameObject& o) -> Collider& {
             auto& c = o.AddComponent<CapsuleCollider>();
             // The caps alone need 2 * 0.5 = 1 of height, so 0.2 is too short and the extent stays
             // 0.5 each way.
             c.radius = 0.5f;
             c.height = 0.2f;
             return c;
         },
         {0.5f, 0.5f, -0.5f},
         {1.5f, 1.5f, 0.5f}},
        {"capsule along z",
         [](GameObject& o) -> Collider& {
             auto& c = o.AddComponent<CapsuleCollider>();
             c.radius = 0.25f;
             // Height counts the caps: the half length along z is 1.5, not 1.5 plus the radius.
             c.height = 3;
             c.direction = 2;
             return c;
         },
         {0.75f, 0.75f, -1.5f},
         {1.25f, 1.25f, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& o = Object(c.what, {1, 1, 0});
        const bw::Bounds b = c.make(o).Bounds();
        EXPECT_NEAR(glm::distance(b.min, c.min), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(b.max, c.max), 0.0f, 1e-4f);
    }
}

TEST_F(ColliderGeometryTest, MirroringScaleKeepsMeshesFacingOut) {
    // A tetrahedron mirrored in y: it hangs below y = 0 and must still face outwards.
    GameObject& o = Object("Mirror", {0, 0, 0});
    // A negative scale on one axis reverses the winding of every triangle, so the collider has to
    // swap the index order back to keep its faces outward.
    o.GetTransform().SetLocalScale({1, -1, 1});
    auto& mesh = o.AddComponent<MeshCollider>();
    mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2});
    std::vector<float> xyz;
    std::vector<int> triangles;
    mesh.AppendWorldTriangles(xyz, triangles);
    // The mean of the mirrored corners, whose tip is now at (0, -1, 0).
    const glm::vec3 centre(0.25f, -0.25f, 0.25f);
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        const glm::vec3 a = Vertex(xyz, triangles[t]), b = Vertex(xyz, triangles[t + 1]),
                        c = Vertex(xyz, triangles[t + 2]);
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0.0f) << t / 3;
    }
    // Bullet's copy faces the same way: hit from outside above and below, not from inside.
    Tick(2);
    EXPECT_NEAR(physics.Raycast({0.2f, 2, 0.2f}, {0, -1, 0}, 5)->distance, 2.0f, 1e-3f);
    // The slanted face satisfies x - y + z = 1, so at x = z = 0.2 the ray from below meets it at y
    // = -0.6. From above, the flat face at y = 0 is 2 away.
    EXPECT_NEAR(physics.Raycast({0.2f, -2, 0.2f}, {0, 1, 0}, 5)->point.y, -0.6f, 1e-3f);
    EXPECT_FALSE(physics.Raycast(centre, {0, 1, 0}, 5));
}

TEST_F(ColliderGeometryTest, BadMeshIsReportedAndLeftOut) {
    LogCapture log;
    GameObject& o = Object("Broken", {0, 0, 0});
    auto& mesh = o.AddComponent<MeshCollider>();
    // Position 2 in the index list holds 7, while three vertices allow only 0 to 2. The message
    // names both the position and the value.
    mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 7});
    EXPECT_EQ(mesh.MeshProblem(), "index 2 (7) is outside the 3 vertices");
    Tick(2);  // the first physics step comes in the second frame
    // One entry after two frames: the problem is reported once, and the mesh then takes no part in
    // rays or triangles.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, DebugLog::Level::Error);
    EXPECT_THAT(log.Entries()[0].text,
                ::testing::HasSubstr("MeshCollider on \"Broken\" index 2 (7) is outside"));
    EXPECT_FALSE(physics.Raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 5));
    std::vector<float> xyz;
    std::vector<int> triangles;
    mesh.AppendWorldTriangles(xyz, triangles);
    EXPECT_TRUE(triangles.empty());
    // Fixed at run time, it joins in.
    mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1});
    // No Tick lies between the new mesh and this ray, so the query itself must see the change. The
    // order 0, 2, 1 makes the triangle face up, towards the ray.
    EXPECT_TRUE(physics.Raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 5));
}

TEST_F(ColliderGeometryTest, ShapeChangesAtRunTimeReachThePhysics) {
    BoxCollider& box = Box("Crate", {0, 0, 0}, glm::vec3(1));
    Tick();
    // Each distance is 5 minus how far the box reaches towards -x: a half size of 0.5 gives 4.5,
    // then 1.5 gives 3.5, and a scale of 2 makes it 3 and gives 2.
    EXPECT_NEAR(physics.Raycast({-5, 0, 0}, {1, 0, 0}, 10)->distance, 4.5f, 1e-3f);
    box.size = {3, 1, 1};
    Tick();
    EXPECT_NEAR(physics.Raycast({-5, 0, 0}, {1, 0, 0}, 10)->distance, 3.5f, 1e-3f);
    box.GetTransform().SetLocalScale({2, 1, 1});
    Tick();
    EXPECT_NEAR(physics.Raycast({-5, 0, 0}, {1, 0, 0}, 10)->distance, 2.0f, 1e-3f);
    box.center = {1, 0, 0};
    Tick();
    // The centre is scaled too: 1 * 2 moves the box to x = 2, so it spans -1 to 5 and the ray
    // travels 4.
    EXPECT_NEAR(physics.Raycast({-5, 0, 0}, {1, 0, 0}, 10)->distance, 4.0f, 1e-3f);
}

}  // namespace
}  // namespace bw::test
