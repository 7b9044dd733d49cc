#include "engine/navigation/NavMeshGeometry.hpp"

#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

namespace bw {
namespace {

glm::vec3 Corner(const NavMeshGeometry& g, int index) {
    const std::vector<float>& v = g.Vertices();
    return {v[3 * index], v[3 * index + 1], v[3 * index + 2]};
}

// The normal of triangle `t` as Recast computes it.
glm::vec3 Normal(const NavMeshGeometry& g, int t) {
    const std::vector<int>& tris = g.Triangles();
    const glm::vec3 a = Corner(g, tris[3 * t]), b = Corner(g, tris[3 * t + 1]),
                    c = Corner(g, tris[3 * t + 2]);
    return glm::normalize(glm::cross(b - a, c - a));
}

// A unit cube around (2, 0.5, 2) wound outwards, or the other way round.
void AddCube(NavMeshGeometry& g, bool inward) {
    std::vector<float> xyz;
    for (int i = 0; i < 8; ++i)
        xyz.insert(xyz.end(), {2 + ((i & 1) ? 0.5f : -0.5f), 0.5f + ((i & 2) ? 0.5f : -0.5f),
                               2 + ((i & 4) ? 0.5f : -0.5f)});
    std::vector<int> tris = {0, 3, 1, 0, 2, 3, 4, 7, 6, 4, 5, 7, 0, 5, 4, 0, 1, 5,
                             2, 7, 3, 2, 6, 7, 0, 6, 2, 0, 4, 6, 1, 7, 5, 1, 3, 7};
    if (inward)
        for (std::size_t t = 0; t < tris.size(); t += 3) std::swap(tris[t + 1], tris[t + 2]);
    g.AddSolid(xyz, tris);
}

TEST(NavMeshGeometryTest, SolidsAndSurfacesComeOutFacingOutwardsWhicheverWayTheyWereWound) {
    for (const bool inward : {false, true}) {
        SCOPED_TRACE(inward ? "cube wound inwards" : "cube wound outwards");
        NavMeshGeometry g;
        AddCube(g, inward);
        ASSERT_EQ(g.TriangleCount(), 12);
        for (int t = 0; t < 12; ++t) {
            const std::vector<int>& tris = g.Triangles();
            const glm::vec3 middle =
                (Corner(g, tris[3 * t]) + Corner(g, tris[3 * t + 1]) + Corner(g, tris[3 * t + 2])) / 3.0f;
            EXPECT_GT(glm::dot(Normal(g, t), middle - glm::vec3(2, 0.5f, 2)), 0.0f) << "triangle " << t;
        }
    }
    // An open floor plane: no inside to face away from, so every triangle faces up, even one that
    // came wound downwards, next to a solid added before it.
    NavMeshGeometry g;
    AddCube(g, true);
    g.AddSolid({-5, 0, -5, 5, 0, -5, 5, 0, 5, -5, 0, 5}, {0, 2, 1, 0, 3, 2, 0, 1, 2});
    ASSERT_EQ(g.TriangleCount(), 15);
    for (int t = 12; t < 15; ++t) EXPECT_GT(Normal(g, t).y, 0.99f) << "triangle " << t;
    EXPECT_EQ(g.BoundsMin(), glm::vec3(-5, 0, -5));
    EXPECT_EQ(g.BoundsMax(), glm::vec3(5, 1, 5));
}

}  // namespace
}  // namespace bw
