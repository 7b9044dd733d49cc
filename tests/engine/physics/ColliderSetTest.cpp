#include "engine/physics/ColliderSet.hpp"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/PhysicsFixture.hpp"
#include "engine/util/Random.hpp"

namespace bw::test {
namespace {

// Rays cast against a gathered set hit exactly what world rays hit, as long as the set is fresh.
class ColliderSetTest : public PhysicsFixture {
protected:
    static void ExpectSameHit(const std::optional<RaycastHit>& set, const std::optional<RaycastHit>& world) {
        ASSERT_EQ(set.has_value(), world.has_value());
        if (!world) return;
        EXPECT_EQ(set->distance, world->distance);
        EXPECT_EQ(set->point, world->point);
        EXPECT_EQ(set->normal, world->normal);
        EXPECT_EQ(set->collider, world->collider);
    }
    ColliderSet set;
};

TEST_F(ColliderSetTest, RaysInsideTheBoxHitWhatWorldRaysHit) {
    // Boxes, spheres, capsules, a kinematic body's compound of two parts and a triangle mesh, on the
    // obstacle layer and off it, round the origin.
    Random random(5);
    for (int i = 0; i < 30; ++i) {
        const glm::vec3 at(random.Range(-9.0f, 9.0f), 0, random.Range(-9.0f, 9.0f));
        const int layer = i % 4 == 3 ? 0 : 10;
        switch (i % 3) {
            case 0:
                Box("box", at, {random.Range(0.2f, 3.0f), 2, random.Range(0.2f, 3.0f)}, layer);
                break;
            case 1:
                Object("ball", at, layer).AddComponent<SphereCollider>().radius = random.Range(0.2f, 1.5f);
                break;
            default:
                Object("pill", at, layer).AddComponent<CapsuleCollider>().radius = random.Range(0.2f, 1.0f);
        }
    }
    GameObject& body = Object("body", {3, 0, 3}, 10);
    body.AddComponent<Rigidbody>().isKinematic = true;
    for (float dx : {-0.8f, 0.8f}) {
        GameObject& part = engine.CreateGameObject("part", &body.GetTransform());
        part.GetTransform().SetLocalPosition({dx, 0, 0});
        part.SetLayer(10);
        part.AddComponent<BoxCollider>().size = glm::vec3(0.6f);
    }
    Object("ramp", {-4, 0, 4}, 10)
        .AddComponent<MeshCollider>()
        .SetMesh({{-1, -1, -1}, {1, -1, -1}, {0, 1, 1}}, {0, 1, 2});
    Tick();

    constexpr int kMask = 1 << 10;
    const glm::vec3 origin(0.2f, 0.1f, -0.3f);
    physics.GatherColliders(origin - glm::vec3(10, 0.01f, 10), origin + glm::vec3(10, 0.01f, 10), set, kMask);
    EXPECT_GT(set.Size(), 10u);
    for (int i = 0; i < 720; ++i) {
        const float angle = static_cast<float>(i) * 0.5f * 0.017453292f;
        const glm::vec3 dir(std::sin(angle), 0, std::cos(angle));
        SCOPED_TRACE(i);
        ExpectSameHit(physics.Raycast(set, origin, dir, 9.5f), physics.Raycast(origin, dir, 9.5f, kMask));
    }
}

TEST_F(ColliderSetTest, TheSetKeepsTheMaskAndTheTriggerChoiceItWasGatheredWith) {
    Box("wall", {0, 0, 3}, {2, 2, 0.4f}, 10);
    Box("other", {0, 0, 2}, {2, 2, 0.4f}, 0);
    Box("sensor", {0, 0, 1}, {2, 2, 0.4f}, 10).SetTrigger(true);
    Tick();
    physics.GatherColliders({-5, -1, -5}, {5, 1, 5}, set, 1 << 10, /*hitTriggers=*/false);
    const auto hit = physics.Raycast(set, {0, 0, 0}, {0, 0, 1}, 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetGameObject().Name(), "wall");
    physics.GatherColliders({-5, -1, -5}, {5, 1, 5}, set, 1 << 10, /*hitTriggers=*/true);
    EXPECT_EQ(physics.Raycast(set, {0, 0, 0}, {0, 0, 1}, 5)->collider->GetGameObject().Name(), "sensor");
}

TEST_F(ColliderSetTest, ASetFromBeforeTheWorldChangedIsNotTrusted) {
    BoxCollider& wall = Box("wall", {0, 0, 3}, {2, 2, 0.4f}, 10);
    Tick();
    physics.GatherColliders({-5, -1, -5}, {5, 1, 5}, set, 1 << 10);
    ASSERT_TRUE(physics.Raycast(set, {0, 0, 0}, {0, 0, 1}, 5));

    // The wall goes: its Bullet object with it. The stale set must not be walked.
    engine.Destroy(wall.GetGameObject());
    Tick();
    EXPECT_FALSE(physics.Raycast(set, {0, 0, 0}, {0, 0, 1}, 5));

    // A wall added after gathering is found too: the ray goes to the world.
    physics.GatherColliders({-5, -1, -5}, {5, 1, 5}, set, 1 << 10);
    Box("late", {0, 0, 2}, {2, 2, 0.4f}, 10);
    Tick();
    const auto hit = physics.Raycast(set, {0, 0, 0}, {0, 0, 1}, 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetGameObject().Name(), "late");
}

}  // namespace
}  // namespace bw::test
