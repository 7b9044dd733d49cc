/*
 * Derives a sphere's world radius and centre from its transform, and builds both its bounds and
 * its triangle mesh from those two values.
 */
#include "engine/physics/SphereCollider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/object/Transform.hpp"
#include "engine/physics/ShapeTriangles.hpp"

namespace bw {

float SphereCollider::WorldRadius() const {
    const glm::vec3 s = GetTransform().LossyScale();
    // Absolute values keep the result positive under mirrored scales: radius 0.5 at scale (1, -3,
    // 2) gives 1.5.
    return std::abs(radius) * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

glm::vec3 SphereCollider::WorldCenter() const {
    return GetTransform().TransformPoint(center);
}

bw::Bounds SphereCollider::Bounds() const {
    const glm::vec3 c = WorldCenter();
    const glm::vec3 r(WorldRadius());
    return {c - r, c + r};
}

void SphereCollider::AppendWorldTriangles(std::vector<float>& xyz, std::vector<int>& triangles) const {
    const float r = WorldRadius();
    AppendCapsuleTriangles(WorldCenter(), GetTransform().Rotation(), 1, r, 2.0f * r, xyz, triangles);
}

}  // namespace bw
