#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace bw {

// Coarse triangle meshes of the primitive solids, in the layout Collider::AppendWorldTriangles uses.
void AppendBoxTriangles(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents,
                        std::vector<float>& xyz, std::vector<int>& triangles);
// A capsule along local axis `axis` (0 x, 1 y, 2 z) of total length `height` (at least 2 radius); a
// sphere is a capsule of height 2 radius.
void AppendCapsuleTriangles(const glm::vec3& center, const glm::quat& rotation, int axis, float radius,
                            float height, std::vector<float>& xyz, std::vector<int>& triangles);

}  // namespace bw
