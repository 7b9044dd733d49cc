/*
 * Casts rays through a PhysicsWorld and checks which colliders are hit, in what order, and with
 * what point, normal and distance. The fixture tests share a row of four boxes, rebuilt for each
 * test, and a reusable hit list. The last test builds its own engine and compares the cast with an
 * independent search that steps along the ray through solids worked out from the colliders. Moved
 * transforms reach the casts after a frame tick or a call to SyncTransforms, so one of the two
 * comes before the rays.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/object/Euler.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/PhysicsFixture.hpp"
#include "engine/util/Random.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAreArray;

// Four unit boxes on the +X axis: A (layer 0) at 2, B (layer 2, ignore ray casts) at 4, C (layer 10)
// at 6 and the trigger D (layer 12) at 8.
class RaycastTest : public PhysicsFixture {
protected:
    // Unit boxes reach 0.5 to either side of their centre, so seen from the origin the near faces
    // lie at x = 1.5, 3.5, 5.5 and 7.5. The expected distances and the cut-off lengths in the
    // tests follow from these.
    void SetUp() override {
        Box("A", {2, 0, 0}, glm::vec3(1));
        Box("B", {4, 0, 0}, glm::vec3(1), 2);
        Box("C", {6, 0, 0}, glm::vec3(1), 10);
        Box("D", {8, 0, 0}, glm::vec3(1), 12).SetTrigger(true);
        Tick();
    }
    // Returns the tags in the order RaycastAll stored the hits, and leaves the hits in the member
    // list for the caller. The count is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    std::vector<std::string> TagsAlong(const glm::vec3& origin, const glm::vec3& direction, float length,
                                       int mask, bool triggers) {
        const int count = physics.RaycastAll(origin, direction, length, hits, mask, triggers);
        std::vector<std::string> tags;
        for (const RaycastHit& hit : hits) tags.push_back(hit.Tag());
        EXPECT_EQ(count, static_cast<int>(hits.size()));
        return tags;
    }
    std::vector<RaycastHit> hits;
};

TEST_F(RaycastTest, RaycastAllGivesEveryHitNearestFirst) {
    // Filled with stale hits: the call must start from an empty list.
    hits.resize(7);
    // The direction has length 3, yet the expected distances are in world units, so the call has
    // to normalise it. No trigger argument is given and D is still expected, so triggers are
    // included by default.
    ASSERT_EQ(physics.RaycastAll({0, 0, 0}, {3, 0, 0}, 100, hits, PhysicsWorld::kAllLayers), 4);
    const char* tags[] = {"A", "B", "C", "D"};
    const float distances[] = {1.5f, 3.5f, 5.5f, 7.5f};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(tags[i]);
        EXPECT_EQ(hits[i].Tag(), tags[i]);
        EXPECT_EQ(hits[i].object->Name(), tags[i]);
        EXPECT_EQ(&hits[i].collider->GetGameObject(), hits[i].object);
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-3f);
        EXPECT_NEAR(hits[i].point.x, distances[i], 1e-3f);
        EXPECT_NEAR(hits[i].normal.x, -1.0f, 1e-3f);
    }
}

TEST_F(RaycastTest, MaskLengthTriggerAndIgnoreRaycastRules) {
    struct Case {
        const char* what;
        int mask;
        float length;
        bool triggers;
        std::vector<std::string> tags;
    };
    // C's near face is at 5.5, so a length of 5.4 stops short of it and 5.6 reaches it. B appears
    // only where the mask holds bit 2, and a mask of 0 matches nothing.
    const Case cases[] = {
        {"default mask leaves out layer 2", PhysicsWorld::kDefaultRaycastLayers, 100, true, {"A", "C", "D"}},
        {"all layers", PhysicsWorld::kAllLayers, 100, true, {"A", "B", "C", "D"}},
        {"asking for layer 2 by name", 1 << 2, 100, true, {"B"}},
        {"one layer", 1 << 10, 100, true, {"C"}},
        {"without triggers", PhysicsWorld::kDefaultRaycastLayers, 100, false, {"A", "C"}},
        {"ends before C's face", PhysicsWorld::kDefaultRaycastLayers, 5.4f, true, {"A"}},
        {"ends just past C's face", PhysicsWorld::kDefaultRaycastLayers, 5.6f, true, {"A", "C"}},
        {"ends before everything", PhysicsWorld::kAllLayers, 1.4f, true, {}},
        {"no layer", 0, 100, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(TagsAlong({0, 0, 0}, {1, 0, 0}, c.length, c.mask, c.triggers), ElementsAreArray(c.tags));
        // The nearest hit follows the same rules.
        const std::optional<RaycastHit> nearest =
            physics.Raycast({0, 0, 0}, {1, 0, 0}, c.length, c.mask, c.triggers);
        // Ends the test on a mismatch, so front() is not called on an empty tag list.
        ASSERT_EQ(nearest.has_value(), !c.tags.empty());
        if (nearest) {
            EXPECT_EQ(nearest->Tag(), c.tags.front());
        }
    }
}

TEST_F(RaycastTest, NearestHitHasPointNormalAndDistance) {
    // The direction has length 0.5. If it were not normalised, the distance would come out as 1.5
    // / 0.5 = 3.
    const std::optional<RaycastHit> hit = physics.Raycast({0, 0.2f, 0}, {0.5f, 0, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Tag(), "A");
    EXPECT_EQ(hit->collider, hit->object->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit->point, glm::vec3(1.5f, 0.2f, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit->normal, glm::vec3(-1, 0, 0)), 0.0f, 1e-3f);
    // From the far side: C's back face, then B is skipped (layer 2), then A.
    const std::optional<RaycastHit> back = physics.Raycast({5, 1.0f, 0}, {-1, -0.5f, 0}, 100);
    // The ray drops 0.5 for each unit it moves left. It crosses B, which the default mask leaves
    // out, and meets A's right face x = 2.5 after 2.5 units, at y = 1 - 1.25 = -0.25, which is
    // within the box.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Tag(), "A");
    EXPECT_NEAR(back->point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(glm::distance(back->normal, glm::vec3(1, 0, 0)), 0.0f, 1e-3f);
}

TEST_F(RaycastTest, ZeroDirectionAndEmptyRaysHitNothing) {
    hits.resize(3);
    // A zero vector cannot be normalised, so the call has to report no hit rather than work with
    // NaN values.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 100));
    EXPECT_EQ(physics.RaycastAll({0, 0, 0}, {0, 0, 0}, 100, hits), 0);
    // The three stale entries must go even when the ray itself is rejected.
    EXPECT_TRUE(hits.empty());
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 0));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 1, 0}, 100));
}

TEST_F(RaycastTest, RayFromInsideAColliderDoesNotHitIt) {
    // The ray starts at A's centre, so A is passed over, and the default mask skips B. With all
    // layers, as in the second cast, B comes first.
    const std::optional<RaycastHit> hit = physics.Raycast({2, 0, 0}, {1, 0, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Tag(), "C");
    EXPECT_THAT(TagsAlong({2.2f, 0.1f, 0}, {1, 0, 0}, 100, PhysicsWorld::kAllLayers, true),
                ElementsAreArray({"B", "C", "D"}));
}

TEST_F(RaycastTest, DisabledCollidersAreNotHitAndMovedOnesAreHitWhereTheyAre) {
    // A is the first object SetUp creates, which puts it at the front of the scene's list.
    auto& a = *engine.ActiveScene().Objects().front();
    a.GetComponent<BoxCollider>()->SetEnabled(false);
    // Disabling and enabling take effect without a tick in between. With A gone the next match is
    // C, because B is on layer 2.
    EXPECT_EQ(physics.Raycast({0, 0, 0}, {1, 0, 0}, 100)->Tag(), "C");
    a.GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(physics.Raycast({0, 0, 0}, {1, 0, 0}, 100)->Tag(), "A");

    // Moved as a tween would move it: seen from the next frame on, or at once after SyncTransforms.
    a.GetTransform().SetPosition({2, 0, 5});
    Tick();
    EXPECT_EQ(physics.Raycast({0, 0, 0}, {1, 0, 0}, 100)->Tag(), "C");
    EXPECT_EQ(physics.Raycast({0, 0, 5}, {1, 0, 0}, 100)->Tag(), "A");
    a.GetTransform().SetPosition({2, 0, -5});
    physics.SyncTransforms();
    EXPECT_EQ(physics.Raycast({0, 0, -5}, {1, 0, 0}, 100)->Tag(), "A");
    // The collider must also be gone from its former place at z = 5, not just present at the new
    // one.
    EXPECT_FALSE(physics.Raycast({0, 0, 5}, {1, 0, 0}, 100));
}

TEST_F(RaycastTest, ScaleAppliesToShapes) {
    BoxCollider& wide = Box("Wide", {0, 0, 10}, glm::vec3(1));
    wide.GetTransform().SetLocalScale({4, 1, 1});
    auto& ball = Object("Ball", {0, 0, 20}).AddComponent<SphereCollider>();
    ball.GetTransform().SetLocalScale(glm::vec3(3));
    Tick();
    // A unit box scaled by 4 reaches x = -2, which is 8 from the start at -10. The sphere's radius
    // grows from 0.5 to 1.5, so its surface is 8.5 from a start 10 away from its centre.
    EXPECT_NEAR(physics.Raycast({-10, 0, 10}, {1, 0, 0}, 100)->distance, 8.0f, 1e-3f);
    // This ray starts inside Wide, so Wide is passed over and the ball's surface at z = 18.5 is
    // the first hit.
    EXPECT_NEAR(physics.Raycast({0, 0, 10}, {0, 0, 1}, 100)->distance, 8.5f, 1e-3f);  // reaches Ball
    EXPECT_NEAR(physics.Raycast({0, 10, 20}, {0, -1, 0}, 100)->distance, 8.5f, 2e-3f);
}

TEST_F(RaycastTest, HitsOnABodyNameTheColliderThatWasHit) {
    // One kinematic body made of a box on its left and a sphere on its right.
    GameObject& cart = Object("Cart", {0, 0, 10});
    auto& box = cart.AddComponent<BoxCollider>();
    box.center = {-1, 0, 0};
    auto& wheel = cart.AddComponent<SphereCollider>();
    wheel.center = {1, 0, 0};
    cart.AddComponent<Rigidbody>().isKinematic = true;
    Tick();
    // The box spans x from -1.5 to -0.5 and the sphere from 0.5 to 1.5, so a ray from either side
    // travels 5 - 1.5 = 3.5.
    const auto fromLeft = physics.Raycast({-5, 0, 10}, {1, 0, 0}, 100);
    const auto fromRight = physics.Raycast({5, 0, 10}, {-1, 0, 0}, 100);
    ASSERT_TRUE(fromLeft && fromRight);
    EXPECT_EQ(fromLeft->collider, &box);
    EXPECT_NEAR(fromLeft->distance, 3.5f, 1e-3f);
    EXPECT_EQ(fromRight->collider, &wheel);
    EXPECT_NEAR(fromRight->distance, 3.5f, 1e-3f);
    // Both shapes belong to one body but give a hit each: results are per collider, not per body.
    EXPECT_EQ(physics.RaycastAll({-5, 0, 10}, {1, 0, 0}, 100, hits), 2);
    EXPECT_EQ(hits[0].collider, &box);
    EXPECT_EQ(hits[1].collider, &wheel);
}

TEST_F(RaycastTest, MeshesAreHitFromTheSideTheyFace) {
    GameObject& ground = Object("Ground", {0, 0, 20});
    auto& mesh = ground.AddComponent<MeshCollider>();
    // A 2 m square facing up.
    mesh.SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 3, 2, 0, 2, 1});
    Tick();
    // The winding 0, 3, 2 gives the normal (v3 - v0) x (v2 - v0) = (0, 4, 0), so the face looks
    // up. The ray lands at local x = z = 0.5, on the diagonal that both triangles share, so it
    // must not slip through the seam.
    const auto down = physics.Raycast({0.5f, 3, 20.5f}, {0, -1, 0}, 100);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->object, &ground);
    EXPECT_NEAR(down->distance, 3.0f, 1e-3f);
    EXPECT_NEAR(down->normal.y, 1.0f, 1e-3f);
    EXPECT_FALSE(physics.Raycast({0.5f, -3, 20.5f}, {0, 1, 0}, 100));
}

// A collider's solid as point-inside test, worked out from its fields and transform alone.
struct Solid {
    // Not owned. It is compared by address with the collider the cast reports.
    Collider* collider;
    glm::vec3 center;
    glm::quat toLocal;
    glm::vec3 half{0.0f};  // boxes
    // Stays negative for a box, which is how Contains tells the shapes apart.
    float radius = -1;     // spheres and capsules
    float reach = 0;       // capsules: half the length between the cap centres
    int axis = 1;

    // Copies the world-space values once, so build it after the collider has reached its final
    // place. A collider that is not a box, sphere or capsule makes the reference cast throw
    // std::bad_cast.
    explicit Solid(Collider* p) : collider(p), toLocal(glm::inverse(p->GetTransform().Rotation())) {
        Collider& c = *p;
        if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
            center = box->WorldCenter();
            half = box->WorldHalfExtents();
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
            center = sphere->WorldCenter();
            radius = sphere->WorldRadius();
        } else {
            auto& capsule = dynamic_cast<CapsuleCollider&>(c);
            center = capsule.WorldCenter();
            radius = capsule.WorldRadius();
            reach = capsule.WorldHeight() * 0.5f - radius;
            axis = capsule.Axis();
        }
    }
    bool Contains(const glm::vec3& p) const {
        glm::vec3 local = toLocal * (p - center);
        if (radius < 0)
            return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
        // Removes the part of the offset that lies along the capsule's segment, leaving the vector
        // from the nearest point of the segment. With reach 1, an offset of 1.3 along the axis
        // becomes 0.3 and one of 0.4 becomes 0. A sphere has reach 0, so nothing changes.
        local[axis] -= glm::clamp(local[axis], -reach, reach);
        return glm::length2(local) <= radius * radius;
    }
};

// Rays from all around at turned, scaled primitives and a two-part body: the nearest hit must be
// where marching along the ray first finds a solid.
TEST(RaycastShapesTest, NearestHitsAgreeWithMarchingThroughTheSolids) {
    Engine engine;
    PhysicsWorld& physics = PhysicsWorld::Of(engine);
    std::vector<Collider*> colliders;
    auto place = [&](const glm::vec3& at, const glm::vec3& euler, const glm::vec3& scale) -> GameObject& {
        GameObject& o = engine.CreateGameObject("Solid");
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetRotation(EulerToQuat(euler));
        o.GetTransform().SetLocalScale(scale);
        return o;
    };
    {
        auto& box = place({-1.5f, 0, 0}, {20, 35, 10}, {1, 1.5f, 0.7f}).AddComponent<BoxCollider>();
        box.size = {1, 0.8f, 1.6f};
        box.center = {0.2f, 0, 0};
        colliders.push_back(&box);
        auto& sphere = place({1.5f, 0.5f, 0}, {0, 0, 0}, glm::vec3(0.8f)).AddComponent<SphereCollider>();
        sphere.radius = 0.6f;
        colliders.push_back(&sphere);
        // One capsule for each value of direction, side by side at x = -1.5, 0 and 1.5, with a
        // tilt and an uneven scale.
        for (int axis = 0; axis < 3; ++axis) {
            auto& capsule =
                place({-1.5f + 1.5f * static_cast<float>(axis), -1.8f, 1}, {30, 60, 0}, {1, 1.2f, 1})
                    .AddComponent<CapsuleCollider>();
            capsule.direction = axis;
            capsule.radius = 0.3f;
            capsule.height = 1.4f;
            capsule.center = {0, 0.1f, 0};
            colliders.push_back(&capsule);
        }
        GameObject& body = place({0, 1.8f, -1}, {0, 45, 15}, glm::vec3(1));
        auto& hull = body.AddComponent<BoxCollider>();
        hull.size = {1.2f, 0.4f, 0.6f};
        auto& mast = body.AddComponent<CapsuleCollider>();
        mast.center = {0.3f, 0.5f, 0};
        mast.radius = 0.15f;
        colliders.push_back(&hull);
        colliders.push_back(&mast);
        // Kinematic, so the body stays with its transform instead of falling away from the place
        // where the solids are computed.
        body.AddComponent<Rigidbody>().isKinematic = true;
    }
    // Two frames make 1/30 s, enough for one 0.02 s fixed step; a single frame is shorter than a
    // step.
    engine.Tick(1.0 / 60);
    engine.Tick(1.0 / 60);
    const std::vector<Solid> solids(colliders.begin(), colliders.end());

    Random random(11);
    int rays = 0, hits = 0, disagreements = 0;
    while (rays < 400) {
        const glm::vec3 origin(random.Range(-4.0f, 4.0f), random.Range(-4.0f, 4.0f),
                               random.Range(-4.0f, 4.0f));
        // The cast ignores a collider it starts in, while the march would report it at once, so
        // such origins are drawn again and not counted as rays.
        if (std::any_of(solids.begin(), solids.end(), [&](const Solid& s) { return s.Contains(origin); }))
            continue;
        // Aiming at a point in a smaller region around the solids makes many of the rays hit
        // something.
        const glm::vec3 aim(random.Range(-2.0f, 2.0f), random.Range(-2.5f, 2.5f), random.Range(-1.5f, 1.5f));
        const glm::vec3 dir = glm::normalize(aim - origin);
        ++rays;
        constexpr float kLength = 9.0f, kStep = 0.01f;
        const auto solidAt = [&](float t) -> Collider* {
            // Where solids overlap, the earlier one in the list is returned.
            for (const Solid& s : solids)
                if (s.Contains(origin + dir * t)) return s.collider;
            return nullptr;
        };
        float marched = -1;
        Collider* first = nullptr;
        for (float t = kStep; t <= kLength && !first; t += kStep) {
            // While nothing is found, first stays null and the march goes on. Once a solid is
            // found, the loop condition ends the march after the bisection.
            if ((first = solidAt(t)) == nullptr) continue;
            // Bisect the last step down to the surface.
            float outside = t - kStep, inside = t;
            // Twenty halvings shrink the 0.01 step to about 1e-8, far below the 1e-3 tolerance
            // used for the comparison.
            for (int i = 0; i < 20; ++i) {
                const float mid = (outside + inside) * 0.5f;
                if (Collider* c = solidAt(mid)) {
                    inside = mid;
                    // Taken again at each inner point, because a different solid may begin earlier
                    // within the same step.
                    first = c;
                } else {
                    outside = mid;
                }
            }
            marched = inside;
        }
        const std::optional<RaycastHit> hit = physics.Raycast(origin, dir, kLength);
        // Counts what the march found, not what the cast found, so the final check on the number
        // of hits does not depend on the code under test.
        hits += first != nullptr;
        // A ray grazing a solid by less than a step may be seen by the cast alone.
        const bool agree =
            hit ? first == hit->collider && std::abs(hit->distance - marched) <= 1e-3f : first == nullptr;
        // The two agree when both miss, or when both name the same collider at distances within
        // 1e-3. A hit found by only one of them counts as a disagreement.
        if (!agree) {
            ++disagreements;
            // A non-fatal failure, so the remaining rays still run; -1 stands for no hit on either
            // side.
            ADD_FAILURE() << "ray " << rays << ": marched " << marched << ", cast "
                          << (hit ? hit->distance : -1.0f);
        }
        if (hit) {
            EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);
        }
    }
    EXPECT_GT(hits, 100);  // the rays do test the solids
    EXPECT_EQ(disagreements, 0);
}

}  // namespace
}  // namespace bw::test
