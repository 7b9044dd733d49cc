/*
 * Checks the ray functions for a box, a sphere and a capsule centred on the origin, without an
 * engine or a physics world. Tables list rays with a distance and normal worked out by hand; loops
 * cast them and hand the results to one shared checker. The cases fix the rules a caller can rely
 * on: t is the distance along a unit direction, the normal points out of the shape, and a ray that
 * starts inside reports no hit.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/RayShapes.hpp"

namespace bw::test {
namespace {

// The expected outcome of one ray: no hit, or a hit at distance t with normal n.
struct Expect {
    bool hit;
    float t = 0;
    btVector3 n{0, 0, 0};
};

// ASSERT_EQ leaves only this helper, so the caller's remaining cases still run. For an expected
// miss t and n are not compared, so their values then do not matter.
void Check(const std::string& what, bool hit, btScalar t, const btVector3& n, const Expect& want) {
    ASSERT_EQ(hit, want.hit) << what;
    if (!want.hit) return;
    EXPECT_NEAR(t, want.t, 1e-5) << what;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(n[i], want.n[i], 1e-5) << what << " normal[" << i << "]";
}

struct RayCase {
    const char* what;
    btVector3 origin;
    btVector3 direction;  // unit
    float maxT;
    Expect want;
};

TEST(RayShapesTest, BoxEntersTheFaceFirstMetAndMissesFromInsideOrOutOfReach) {
    const btVector3 half(1, 2, 3);
    // The diagonal ray crosses the plane x = -1 at t = 1 / 0.6 = 1.67 and the plane y = 2 at t = 3
    // / 0.8 = 3.75. The later crossing is the entry, so the top's normal is expected. A reach
    // equal to the distance still counts as a hit.
    const RayCase cases[] = {
        {"+x from the left", {-5, 0, 0}, {1, 0, 0}, 100, {true, 4, {-1, 0, 0}}},
        {"-z from in front", {0.5f, 1, 10}, {0, 0, -1}, 100, {true, 7, {0, 0, 1}}},
        {"diagonal meets the top", {-2, 5, 0}, btVector3(0.6f, -0.8f, 0), 100, {true, 3.75f, {0, 1, 0}}},
        {"just out of reach", {-5, 0, 0}, {1, 0, 0}, 3.9f, {false}},
        {"reach ends on the face", {-5, 0, 0}, {1, 0, 0}, 4, {true, 4, {-1, 0, 0}}},
        {"parallel beside the box", {0, 2.5f, -10}, {0, 0, 1}, 100, {false}},
        {"heading away", {-5, 0, 0}, {-1, 0, 0}, 100, {false}},
        {"passes the corner", {-5, 0, 3.5f}, {1, 0, 0}, 100, {false}},
        {"starts inside", {0, 0, 0}, {1, 0, 0}, 100, {false}},
    };
    for (const RayCase& c : cases) {
        // No hit case expects these values, so a hit that leaves an output unwritten fails the
        // check.
        btScalar t = -1;
        btVector3 n(9, 9, 9);
        const bool hit = RayBox(c.origin, c.direction, c.maxT, half, t, n);
        Check(c.what, hit, t, n, c.want);
    }
}

TEST(RayShapesTest, SphereHitsItsNearSideWithTheRadialNormal) {
    // The radius is 2. A start exactly on the surface counts as inside, so going inwards from
    // there is no hit.
    const RayCase cases[] = {
        {"straight on", {0, 0, -5}, {0, 0, 1}, 100, {true, 3, {0, 0, -1}}},
        // Off centre by 1 on a radius of 2: enters at z = -sqrt(3).
        {"off centre",
         {1, 0, -5},
         {0, 0, 1},
         100,
         {true, 5 - std::sqrt(3.0f), {0.5f, 0, -std::sqrt(3.0f) / 2}}},
        {"grazes past", {2.01f, 0, -5}, {0, 0, 1}, 100, {false}},
        {"out of reach", {0, 0, -5}, {0, 0, 1}, 2.9f, {false}},
        {"behind the origin", {0, 0, -5}, {0, 0, -1}, 100, {false}},
        {"starts inside", {0.5f, 0, 0}, {0, 0, 1}, 100, {false}},
        {"starts on the surface", {0, 0, -2}, {0, 0, 1}, 100, {false}},
    };
    for (const RayCase& c : cases) {
        btScalar t = -1;
        btVector3 n(9, 9, 9);
        const bool hit = RaySphere(c.origin, c.direction, c.maxT, 2, t, n);
        Check(c.what, hit, t, n, c.want);
    }
}

TEST(RayShapesTest, CapsuleHitsItsSideOrTheNearerCapOnAnyAxis) {
    // Radius 0.5, segment from -1 to +1 on the axis.
    struct CapsuleCase {
        const char* what;
        int axis;
        btVector3 origin;
        btVector3 direction;
        float maxT;
        Expect want;
    };
    // At height 1.2 the ray is 0.2 above the top cap's centre, so it meets the cap at x =
    // -sqrt(0.25 - 0.04) = -0.46, which is t = 2.54. Dividing that offset by the radius gives the
    // normal (-0.92, 0.4, 0).
    const CapsuleCase cases[] = {
        {"y: side", 1, {-3, 0.5f, 0}, {1, 0, 0}, 100, {true, 2.5f, {-1, 0, 0}}},
        {"y: top cap from above", 1, {0, 5, 0}, {0, -1, 0}, 100, {true, 3.5f, {0, 1, 0}}},
        {"y: bottom cap from below", 1, {0, -5, 0}, {0, 1, 0}, 100, {true, 3.5f, {0, -1, 0}}},
        // Level with the top end but beside it: the side ends there, so the cap's rim is met.
        {"y: beside the top rim",
         1,
         {-3, 1.2f, 0},
         {1, 0, 0},
         100,
         {true, 3 - std::sqrt(0.25f - 0.04f), {-std::sqrt(0.21f) / 0.5f, 0.4f, 0}}},
        {"y: above the cap", 1, {-3, 1.6f, 0}, {1, 0, 0}, 100, {false}},
        {"y: out of reach", 1, {-3, 0, 0}, {1, 0, 0}, 2.4f, {false}},
        {"y: inside the side", 1, {0.2f, 0, 0}, {1, 0, 0}, 100, {false}},
        {"y: inside a cap", 1, {0, 1.3f, 0}, {0, 1, 0}, 100, {false}},
        {"x: end on", 0, {5, 0, 0}, {-1, 0, 0}, 100, {true, 3.5f, {1, 0, 0}}},
        {"z: side from above", 2, {0, 4, 0.5f}, {0, -1, 0}, 100, {true, 3.5f, {0, 1, 0}}},
    };
    for (const CapsuleCase& c : cases) {
        btScalar t = -1;
        btVector3 n(9, 9, 9);
        const bool hit = RayCapsule(c.origin, c.direction, c.maxT, 0.5f, 1, c.axis, t, n);
        Check(c.what, hit, t, n, c.want);
    }
}

}  // namespace
}  // namespace bw::test
