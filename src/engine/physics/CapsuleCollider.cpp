/*
 * Derives the capsule's world radius, height and centre from the transform at each call, and
 * builds bounds and triangles from them.
 */
#include "engine/physics/CapsuleCollider.hpp"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/object/Transform.hpp"
#include "engine/physics/ShapeTriangles.hpp"

namespace bw {

float CapsuleCollider::WorldRadius() const {
    const glm::vec3 s = glm::abs(GetTransform().LossyScale());
    const int a = Axis();
    // The remainders pick the two axes across the capsule: for a = 1 they are 2 and 0.
    return std::abs(radius) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
}

float CapsuleCollider::WorldHeight() const {
    const float along = std::abs(height * GetTransform().LossyScale()[Axis()]);
    // This minimum also keeps the tip distance in Bounds from going below zero.
    return std::max(along, 2.0f * WorldRadius());
}

glm::vec3 CapsuleCollider::WorldCenter() const {
    return GetTransform().TransformPoint(center);
}

bw::Bounds CapsuleCollider::Bounds() const {
    glm::vec3 axis(0.0f);
    axis[Axis()] = 1.0f;
    const float r = WorldRadius();
    // Offset to a cap's sphere centre: height 2 and radius 0.5 give 0.5. It can point down a world
    // axis, hence min and max over both ends.
    const glm::vec3 tip = GetTransform().Rotation() * axis * (WorldHeight() * 0.5f - r);
    const glm::vec3 c = WorldCenter();
    return {glm::min(c - tip, c + tip) - glm::vec3(r), glm::max(c - tip, c + tip) + glm::vec3(r)};
}

void CapsuleCollider::AppendWorldTriangles(std::vector<float>& xyz, std::vector<int>& triangles) const {
    AppendCapsuleTriangles(WorldCenter(), GetTransform().Rotation(), Axis(), WorldRadius(), WorldHeight(),
                           xyz, triangles);
}

}  // namespace bw
