/*
 * Pins down the conventions of rotation and of the transform hierarchy: which way angles turn, how
 * poses pass through a parent, how siblings are ordered and how a transform is aimed. Expected
 * values are worked out by hand and compared with a tolerance, since rotations leave small float
 * errors. Each hierarchy test builds its own engine, so no objects carry over between tests.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/object/Engine.hpp"
#include "engine/object/Euler.hpp"

namespace bw::test {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST(TransformTest, YawConventionAndEulerRoundTrip) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
    };
    // Angles are in degrees and forward is +z. A yaw of 90 turns it to +x, and a pitch of 30 tips
    // it down: y = -sin 30 = -0.5, z = cos 30 = 0.866.
    for (const Case c :
         {Case{{0, 0, 0}, {0, 0, 1}}, Case{{0, 90, 0}, {1, 0, 0}}, Case{{0, 180, 0}, {0, 0, -1}},
          Case{{0, 270, 0}, {-1, 0, 0}}, Case{{30, 0, 0}, {0, -0.5f, 0.8660254f}}}) {
        const glm::quat q = EulerToQuat(c.euler);
        ExpectNear(q * glm::vec3(0, 0, 1), c.forward);
        ExpectNear(QuatToEuler(q), c.euler, 1e-3f);
    }
    // Angles come back in the range from 0 up to 360 here, so a roll of 350 must not return as
    // -10.
    ExpectNear(QuatToEuler(EulerToQuat({10, 200, 350})), {10, 200, 350}, 1e-3f);
}

TEST(TransformTest, WorldAndLocalThroughAParent) {
    Engine engine;
    Transform& parent = engine.CreateGameObject("p").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = engine.CreateGameObject("c", &parent).GetTransform();
    child.SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the yaw turns it to
    // (2, 0, 0), and the parent's position makes it (12, 0, 0).
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});

    child.SetPosition({10, 4, 0});
    // The world offset from the parent is (0, 4, 0); the yaw leaves y alone and the scale of 2
    // halves it.
    ExpectNear(child.LocalPosition(), {0, 2, 0});

    // Re-parenting keeps the world pose unless told otherwise.
    child.SetParent(nullptr);
    ExpectNear(child.Position(), {10, 4, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    child.SetParent(&parent, false);
    // With false the local values are kept as numbers, so the old world position is now read as an
    // offset from the parent.
    ExpectNear(child.LocalPosition(), {10, 4, 0});
}

TEST(TransformTest, SiblingOrderAndFind) {
    Engine engine;
    Transform& root = engine.CreateGameObject("root").GetTransform();
    Transform& a = engine.CreateGameObject("a", &root).GetTransform();
    Transform& b = engine.CreateGameObject("b", &root).GetTransform();
    Transform& c = engine.CreateGameObject("c", &root).GetTransform();
    engine.CreateGameObject("leaf", &b);
    a.SetAsLastSibling();
    // Moving a to the end shifts the others forward: a, b, c becomes b, c, a. Putting c at 0 then
    // gives c, b, a.
    EXPECT_EQ(root.Children(), (std::vector<Transform*>{&b, &c, &a}));
    c.SetSiblingIndex(0);
    EXPECT_EQ(c.SiblingIndex(), 0u);
    EXPECT_EQ(a.SiblingIndex(), 2u);
    EXPECT_EQ(root.Find("b/leaf")->GetGameObject().Name(), "leaf");
    EXPECT_EQ(root.Find("b/none"), nullptr);
    Transform& other = engine.CreateGameObject("other").GetTransform();
    other.SetAsFirstSibling();
    EXPECT_EQ(engine.ActiveScene().Roots().front(), &other.GetGameObject());
}

TEST(TransformTest, LookAtTurnsForwardToTheTarget) {
    Engine engine;
    Transform& t = engine.CreateGameObject("t").GetTransform();
    t.SetPosition({1, 0, 1});
    // From (1, 0, 1) the target lies along (0, 0, -6), which is a yaw of 180.
    t.LookAt({1, 0, -5});
    ExpectNear(t.Forward(), {0, 0, -1});
    EXPECT_NEAR(t.EulerAngles().y, 180.0f, 1e-3f);
    t.LookAt({1, 0, 1});  // the target is here: keep the rotation
    ExpectNear(t.Forward(), {0, 0, -1});
}

}  // namespace
}  // namespace bw::test
