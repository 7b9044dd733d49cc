/*
 * Expands a list of points into a triangle ribbon by placing two vertices at each point, half a
 * width to either side, and joining neighbouring pairs with two triangles. The sideways direction
 * depends on the eye, so the ribbon has to be rebuilt when the eye moves.
 */
#include "app/desktop/LineStrip.hpp"

#include <glm/geometric.hpp>

namespace bw {

namespace {
// Avoids dividing by a length near zero, which would spread invalid numbers into the vertices.
glm::vec3 SafeNormalize(glm::vec3 v, glm::vec3 fallback) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback;
}
}  // namespace

void LineStrip::Build(const std::vector<glm::vec3>& points, float width, const glm::vec3& eye,
                      std::vector<SceneVertex>& vertices, std::vector<unsigned>& indices) {
    vertices.clear();
    indices.clear();
    const std::size_t n = points.size();
    if (n < 2 || width <= 0) return;
    glm::vec3 lastDirection{0, 0, 1};
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 in = i > 0 ? points[i] - points[i - 1] : glm::vec3(0);
        const glm::vec3 out = i + 1 < n ? points[i + 1] - points[i] : glm::vec3(0);
        // Both directions are normalized first, so a long segment does not outweigh a short one.
        // Repeated points or an exact reversal cancel to zero and keep the previous direction.
        const glm::vec3 along = SafeNormalize(SafeNormalize(in, {}) + SafeNormalize(out, {}), lastDirection);
        if (glm::length(in) > 1e-6f || glm::length(out) > 1e-6f) any = true;
        lastDirection = along;
        const glm::vec3 toEye = SafeNormalize(eye - points[i], {0, 1, 0});
        // Across the line and across the view: a line seen end-on has no good answer, so pick one.
        const glm::vec3 side =
            SafeNormalize(glm::cross(along, toEye), SafeNormalize(glm::cross(along, {1, 0, 0}), {0, 0, 1}));
        const glm::vec3 a = points[i] - side * (width / 2), b = points[i] + side * (width / 2);
        // Runs by point index, not distance: three points get 0, 0.5 and 1.
        const float v = static_cast<float>(i) / static_cast<float>(n - 1);
        vertices.push_back({a.x, a.y, a.z, toEye.x, toEye.y, toEye.z, 0, v});
        vertices.push_back({b.x, b.y, b.z, toEye.x, toEye.y, toEye.z, 1, v});
    }
    if (!any) {
        vertices.clear();
        return;
    }
    // The first segment gives 0, 1, 2 and 1, 3, 2, both counter-clockwise as seen from the eye.
    for (unsigned i = 0; i + 1 < n; ++i) {
        const unsigned a = 2 * i;
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
}

}  // namespace bw
