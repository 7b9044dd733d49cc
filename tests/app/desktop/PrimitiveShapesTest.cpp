/*
 * Checks the generated meshes by their vertices and indices alone, without drawing them. One test
 * measures bounds, normal lengths and index ranges for a table of shapes; the other checks that
 * normals on the round shapes face away from the middle. Both work on plain Shape values, so a new
 * shape needs only a new row.
 */
#include "app/desktop/PrimitiveShapes.hpp"

#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace bw::test {
namespace {

TEST(PrimitiveShapesTest, EveryShapeFillsItsUnitBoundsWithUnitNormals) {
    struct Case {
        std::string name;
        PrimitiveShapes::Shape shape;
        // A capsule's argument is its height: 3 gives 1.5 here, while 0.5 is raised to 1, the
        // height of its two round ends.
        glm::vec3 half;  // half extents
    };
    const Case cases[] = {
        {"box", PrimitiveShapes::Box(), {0.5f, 0.5f, 0.5f}},
        {"sphere", PrimitiveShapes::Sphere(), {0.5f, 0.5f, 0.5f}},
        {"cylinder", PrimitiveShapes::Cylinder(), {0.5f, 0.5f, 0.5f}},
        {"capsule 3", PrimitiveShapes::Capsule(3.0f), {0.5f, 1.5f, 0.5f}},
        {"capsule below 1 is a sphere", PrimitiveShapes::Capsule(0.5f), {0.5f, 0.5f, 0.5f}},
        {"quad", PrimitiveShapes::Quad(), {0.5f, 0.5f, 0.0f}},
        {"floor quad", PrimitiveShapes::FloorQuad(), {0.5f, 0.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.shape.indices.empty());
        EXPECT_EQ(c.shape.indices.size() % 3, 0u);
        // The extremes start the wrong way round so that the first vertex replaces both.
        glm::vec3 low(1e9f), high(-1e9f);
        for (const SceneVertex& v : c.shape.vertices) {
            low = glm::min(low, glm::vec3(v.x, v.y, v.z));
            high = glm::max(high, glm::vec3(v.x, v.y, v.z));
            EXPECT_NEAR(glm::length(glm::vec3(v.nx, v.ny, v.nz)), 1.0f, 1e-4f);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(low[axis], -c.half[axis], 1e-4f) << axis;
            EXPECT_NEAR(high[axis], c.half[axis], 1e-4f) << axis;
        }
        for (unsigned i : c.shape.indices) EXPECT_LT(i, c.shape.vertices.size());
    }
}

TEST(PrimitiveShapesTest, CurvedSurfacesPointTheirNormalsOutwards) {
    // The number is half the straight part: a capsule 2 high with ends of radius 0.5 has 1 left
    // between them, hence 0.5.
    const std::pair<PrimitiveShapes::Shape, float> cases[] = {{PrimitiveShapes::Sphere(), 0.0f},
                                                              {PrimitiveShapes::Capsule(2.0f), 0.5f}};
    for (const auto& [shape, halfStraight] : cases) {
        for (const SceneVertex& v : shape.vertices) {
            // Outwards from the nearest point of the shape's axis segment.
            const float axisY = std::clamp(v.y, -halfStraight, halfStraight);
            const glm::vec3 out = glm::vec3(v.x, v.y - axisY, v.z);
            // A vertex on the axis has no outward direction, and normalizing a zero vector would
            // give NaN.
            if (glm::length(out) < 1e-4f) continue;
            // A cosine of 0.99 allows about 8 degrees of difference.
            EXPECT_GT(glm::dot(glm::normalize(out), glm::vec3(v.nx, v.ny, v.nz)), 0.99f);
        }
    }
}

}  // namespace
}  // namespace bw::test
