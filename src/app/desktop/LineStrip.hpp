#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "app/desktop/GpuMesh.hpp"

namespace bw {

// The flat ribbon a LineRenderer shows: `width` wide along its points, turned about each segment to
// face the eye. Corners use the mean direction of the two segments meeting there.
class LineStrip {
public:
    LineStrip() = delete;
    // Replaces `vertices` and `indices`; fewer than two points (or two equal ones) give nothing.
    static void Build(const std::vector<glm::vec3>& points, float width, const glm::vec3& eye,
                      std::vector<SceneVertex>& vertices, std::vector<unsigned>& indices);
};

}  // namespace bw
