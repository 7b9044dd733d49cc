#include "app/desktop/LineStrip.hpp"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace bw::test {
namespace {

glm::vec3 At(const SceneVertex& v) {
    return {v.x, v.y, v.z};
}

TEST(LineStripTest, ARibbonOfTheWidthAlongThePointsFacingTheEye) {
    std::vector<SceneVertex> vertices;
    std::vector<unsigned> indices;
    // A beam along x at 1 m, seen from above.
    LineStrip::Build({{-2, 1, 0}, {0, 1, 0}, {2, 1, 0}}, 0.5f, {0, 10, 0}, vertices, indices);
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_EQ(indices.size(), 12u);
    for (std::size_t i = 0; i < 3; ++i) {
        const glm::vec3 a = At(vertices[2 * i]), b = At(vertices[2 * i + 1]);
        EXPECT_NEAR(glm::distance(a, b), 0.5f, 1e-5f);
        // Spread across the beam in the floor's plane, so it shows its full width from above.
        EXPECT_NEAR(a.y, 1.0f, 1e-5f);
        EXPECT_NEAR(std::abs(a.z - b.z), 0.5f, 1e-5f);
        EXPECT_NEAR(0.5f * (a.x + b.x), -2.0f + 2.0f * i, 1e-5f);
    }
    for (unsigned index : indices) EXPECT_LT(index, vertices.size());
}

TEST(LineStripTest, AVerticalLineSeenFromTheSideTurnsToTheEye) {
    std::vector<SceneVertex> vertices;
    std::vector<unsigned> indices;
    LineStrip::Build({{0, 0, 0}, {0, 3, 0}}, 0.2f, {0, 1, -10}, vertices, indices);
    ASSERT_EQ(vertices.size(), 4u);
    // Across is along x: perpendicular both to the line and to the view.
    EXPECT_NEAR(std::abs(vertices[0].x - vertices[1].x), 0.2f, 1e-5f);
    EXPECT_NEAR(vertices[0].z, 0.0f, 1e-5f);
}

TEST(LineStripTest, NothingToDrawWithoutALength) {
    const std::vector<std::vector<glm::vec3>> cases = {{}, {{1, 1, 1}}, {{1, 1, 1}, {1, 1, 1}}};
    for (const auto& points : cases) {
        std::vector<SceneVertex> vertices(3);
        std::vector<unsigned> indices(3);
        LineStrip::Build(points, 0.3f, {0, 10, 0}, vertices, indices);
        EXPECT_TRUE(vertices.empty());
        EXPECT_TRUE(indices.empty());
    }
    std::vector<SceneVertex> vertices;
    std::vector<unsigned> indices;
    LineStrip::Build({{0, 0, 0}, {1, 0, 0}}, 0.0f, {0, 10, 0}, vertices, indices);
    EXPECT_TRUE(indices.empty()) << "no width";
}

}  // namespace
}  // namespace bw::test
