/*
 * Turns the box's local centre and size into world terms from the transform as it is at the call;
 * nothing is cached.
 */
#include "engine/physics/BoxCollider.hpp"

#include <glm/common.hpp>

#include "engine/object/Transform.hpp"
#include "engine/physics/ShapeTriangles.hpp"

namespace bw {

glm::vec3 BoxCollider::WorldHalfExtents() const {
    return glm::abs(size * GetTransform().LossyScale()) * 0.5f;
}

glm::vec3 BoxCollider::WorldCenter() const {
    return GetTransform().TransformPoint(center);
}

bw::Bounds BoxCollider::Bounds() const {
    const glm::mat3 basis = glm::mat3_cast(GetTransform().Rotation());
    const glm::vec3 half = WorldHalfExtents();
    // Extent of a rotated box along each world axis: the absolute basis times the half extents.
    glm::vec3 extent(0.0f);
    // basis[axis] is the world direction of one local axis. A box with half extents 1 turned 45
    // degrees about z reaches 0.707 + 0.707 = 1.414 along x.
    for (int axis = 0; axis < 3; ++axis) extent += glm::abs(basis[axis]) * half[axis];
    const glm::vec3 c = WorldCenter();
    return {c - extent, c + extent};
}

void BoxCollider::AppendWorldTriangles(std::vector<float>& xyz, std::vector<int>& triangles) const {
    AppendBoxTriangles(WorldCenter(), GetTransform().Rotation(), WorldHalfExtents(), xyz, triangles);
}

}  // namespace bw
