// The cone is drawn from one gathering of the walls in reach per frame; every vertex must be what
// casting each ray into the whole world gives.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Mesh.hpp"
#include "engine/util/Random.hpp"
#include "game/guards/GuardFixture.hpp"

namespace bw::test {
namespace {

// Compares the drawn cone with a slow reference fan built here, vertex by vertex and without a
// tolerance. The reference must be computed outside a draw, because only then does each ray go
// into the world on its own.
class FieldOfViewCastingTest : public ConeFixture {
protected:
    // The fan as the cone's algorithm builds it with every ray and edge probe cast into the world
    // on its own (ViewCast and FindEdge outside a draw do exactly that).
    static std::vector<glm::vec3> RayByRayFan(FieldOfView& view) {
        // The count comes from the cone's own function, so both fans have the same number of rays
        // and differ only in how they cast.
        const int stepCount = FieldOfView::StepCount(view.viewAngle, view.meshResolution);
        const float stepAngle = view.viewAngle / static_cast<float>(stepCount);
        const Transform& self = view.GetTransform();
        const float yaw = self.EulerAngles().y;
        std::vector<glm::vec3> points;
        // A point within 0.00001 m of the world origin stands for "no edge point" and is left out.
        const auto zero = [](const glm::vec3& p) { return glm::dot(p, p) < 1e-10f; };
        ViewCastInfo old;
        // Runs to stepCount inclusive, so both borders get a ray: 90 steps of 1 degree make 91
        // rays, from -45 to +45 about the yaw.
        for (int i = 0; i <= stepCount; ++i) {
            const ViewCastInfo cast =
                view.ViewCast(yaw - view.viewAngle / 2 + stepAngle * static_cast<float>(i));
            // An edge lies between two rays when one hits and the other misses, or when both hit
            // at distances too far apart to be the same surface. The first ray has no neighbour to
            // compare with.
            if (i > 0 && (old.hit != cast.hit ||
                          (old.hit && cast.hit && std::fabs(old.dst - cast.dst) > view.edgeDstThreshold))) {
                const EdgeInfo edge = view.FindEdge(old, cast);
                if (!zero(edge.pointA)) points.push_back(edge.pointA);
                if (!zero(edge.pointB)) points.push_back(edge.pointB);
            }
            // Added after the edge points, which lie between the two rays, so the fan stays in
            // order of angle.
            points.push_back(cast.point);
            old = cast;
        }
        std::vector<glm::vec3> vertices = {glm::vec3(0.0f)};
        // Casts give world positions while the mesh is in the guard's local space, with the tip of
        // the fan at vertex 0.
        for (const glm::vec3& p : points) vertices.push_back(self.InverseTransformPoint(p));
        return vertices;
    }

    static nlohmann::json Shape(const std::string& id, const std::string& collider, glm::vec3 at, float yaw,
                                nlohmann::json fields, int layer = kWallLayer) {
        // The fields are a copy, so adding the type leaves the caller's object alone.
        fields["type"] = collider;
        return {{"id", id},
                {"tag", "Wall"},
                {"layer", layer},
                {"position", {at.x, at.y, at.z}},
                {"rotation", {0, yaw, 0}},
                {"components", {fields}}};
    }
    // Walls strewn round the guard, near and far, turned every way, on and off its obstacle layer.
    static nlohmann::json Clutter(int count, std::uint32_t seed) {
        // A generator of its own, so a scene depends only on its seed and not on other random
        // draws.
        Random random(seed);
        nlohmann::json walls = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            const glm::vec3 at(random.Range(-8.0f, 8.0f), 0.9f, random.Range(-8.0f, 8.0f));
            // Skipped walls are not replaced, so count is an upper limit.
            if (glm::length(glm::vec2(at.x, at.z)) < 1.0f) continue;  // not on the guard
            const float size = random.Range(0.3f, 4.0f);
            // Every fifth index goes on layer 0, 8 of 40, so a gathering that ignored the layer
            // mask would give a different cone.
            walls.push_back(Shape("w" + std::to_string(i), "BoxCollider", at, random.Range(0.0f, 360.0f),
                                  {{"size", {size, 2.2, 0.4}}}, i % 5 == 4 ? 0 : kWallLayer));
        }
        return walls;
    }
};

TEST_F(FieldOfViewCastingTest, TheConeMeshIsTheRayByRayMeshInEveryScene) {
    struct Case {
        const char* what;
        nlohmann::json walls;
        float yaw = 0, viewAngle = 90, meshResolution = 1;
        int iterations = 4;
    };
    // Values after the walls are yaw, view angle, mesh resolution and edge iterations; those left
    // out keep the defaults above.
    const Case cases[] = {
        {"open floor", nlohmann::json::array()},
        {"a wall's end inside the cone", {Box("wall", "Wall", 5.5f, 3.2f, 10, 0.4f)}, 0, 90, 0.1f},
        {"clutter, facing +Z", Clutter(40, 3)},
        {"clutter, facing 200 degrees", Clutter(40, 4), 200},
        {"clutter, facing -135 degrees, no edge search", Clutter(40, 5), -135, 90, 1, 0},
        {"clutter all round a full circle", Clutter(60, 6), 30, 360, 0.5f},
        {"a wide cone, fine rays, long search", Clutter(30, 7), 75, 270, 2, 8},
        {"pillars: spheres and capsules",
         {Shape("s1", "SphereCollider", {1, 0.9f, 3}, 0, {{"radius", 0.5}}),
          Shape("s2", "SphereCollider", {-2, 0.9f, 4}, 0, {{"radius", 1.2}}),
          Shape("c1", "CapsuleCollider", {2.5f, 0.9f, 1.5f}, 0, {{"radius", 0.4}, {"height", 2}}),
          Shape("c2", "CapsuleCollider", {-1, 0.9f, 5.5f}, 40,
                {{"radius", 0.3}, {"height", 3}, {"direction", 0}})}},
        {"walls across the edge of the view's reach",
         {Box("edge1", "Wall", 0, 6, 3, 0.4f), Box("edge2", "Wall", 4.2f, 4.2f, 0.4f, 3),
          Box("beyond", "Wall", -3, 6.5f, 3, 0.4f)}},
        {"a trigger on the wall layer",
         {Shape("trigger", "BoxCollider", {0, 0.9f, 3}, 0, {{"size", {2, 2.2, 0.4}}, {"isTrigger", true}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuardSetup setup;
        setup.yaw = c.yaw;
        setup.viewAngle = c.viewAngle;
        setup.meshResolution = c.meshResolution;
        setup.edgeResolveIterations = c.iterations;
        LoadCone(c.walls, setup);
        // Drawn first, while the reference is cast afterwards on the same unmoved scene.
        view->DrawFieldOfView();
        const std::vector<glm::vec3> expected = RayByRayFan(*view);
        EXPECT_EQ(view->viewMesh->Vertices(), expected);
        // A fan of n vertices has n - 2 triangles with 3 indices each: 5 vertices give 9.
        EXPECT_EQ(view->viewMesh->Triangles().size(), (expected.size() - 2) * 3);
        ASSERT_EQ(view->viewMesh->Normals().size(), expected.size());
    }
}

TEST_F(FieldOfViewCastingTest, AGuardUnderATurnedScaledParentDrawsTheSameMesh) {
    nlohmann::json objects = Clutter(40, 9);
    objects.push_back(
        {{"id", "holder"}, {"position", {1, 0, -1}}, {"rotation", {0, 35, 0}}, {"scale", {1.5, 1, 1.5}}});
    GuardSetup setup;
    setup.yaw = 20;
    for (auto o : Guard(setup)) {
        // Only the guard's own object is hung under the holder; the others keep the parent they
        // came with.
        if (o["id"] == setup.id) o["parent"] = "@holder";
        objects.push_back(o);
    }
    LoadGuards(objects);
    FieldOfView& cone = ViewOf(setup.id);
    cone.DrawFieldOfView();
    // Both the turn and the scale of the parent must be undone to get the local vertices.
    EXPECT_EQ(cone.viewMesh->Vertices(), RayByRayFan(cone));
}

TEST_F(FieldOfViewCastingTest, AWallMovedSinceTheLastFrameIsSeenWhereItIsNow) {
    LoadCone({Box("wall", "Wall", 0, 3, 2, 0.4f)});
    view->DrawFieldOfView();
    // A copy, since the next draw replaces the mesh's vertices.
    const std::vector<glm::vec3> before = view->viewMesh->Vertices();
    GameObject* wall = nullptr;
    for (const auto& o : engine.ActiveScene().Objects())
        if (o->CompareTag("Wall")) wall = o.get();
    ASSERT_NE(wall, nullptr);
    // Moves the wall from 3 m to 5 m ahead; walls remembered from the earlier draw would leave the
    // cone as it was.
    wall->GetTransform().SetPosition({0, 0.9f, 5});
    Frame();  // the cone draws in the frame's late update
    // Shows that the move did change the cone, so the comparison below is not passed by a stale
    // mesh.
    EXPECT_NE(view->viewMesh->Vertices(), before);
    EXPECT_EQ(view->viewMesh->Vertices(), RayByRayFan(*view));
}

TEST_F(FieldOfViewCastingTest, DetectionIsTheSameWithTheConeDrawnBetween) {
    LoadCone(Clutter(40, 11));
    Random random(12);
    for (int i = 0; i < 40; ++i) {
        // z starts at -1, so some places fall behind the guard and test the refusal as well.
        const glm::vec3 at(random.Range(-6.0f, 6.0f), 0.3f, random.Range(-1.0f, 6.0f));
        PlaceThief(at);
        std::vector<RaycastHit> hits;
        const glm::vec3 to = at - view->GetTransform().Position();
        // The z of the unit vector is the cosine of the angle to +Z, which is the guard's facing
        // here; 57.29578 turns radians into degrees.
        const bool inCone = glm::length(to) <= view->viewRadius &&
                            std::acos(glm::normalize(to).z) * 57.29578f < view->viewAngle / 2;
        bool expected = false;
        if (inCone) {
            PhysicsWorld::Of(engine).RaycastAll(view->GetTransform().Position(), glm::normalize(to),
                                                glm::length(to), hits);
            // Relies on hits coming nearest first: a wall before the thief hides it, the thief
            // before a wall is seen, and other objects are passed over.
            for (const RaycastHit& hit : hits) {
                if (hit.object == nullptr) continue;
                if (hit.object->CompareTag("Wall")) break;
                if (hit.object->CompareTag("Player")) {
                    expected = true;
                    break;
                }
            }
        }
        // Drawn just before detection, so anything the draw left behind in the casting would
        // change the answer.
        view->DrawFieldOfView();
        EXPECT_EQ(Sees(at), expected) << at.x << ", " << at.z;
    }
}

}  // namespace
}  // namespace bw::test
