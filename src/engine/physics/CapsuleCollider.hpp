#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.hpp"

namespace bw {

// A capsule around `center` (local space) along local axis `direction` (0 x, 1 y, 2 z). `height` is
// the whole length, caps included; a height below twice the radius makes a sphere.
class CapsuleCollider final : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ShapeType Shape() const override { return ShapeType::Capsule; }
    bw::Bounds Bounds() const override;
    void AppendWorldTriangles(std::vector<float>& xyz, std::vector<int>& triangles) const override;

    // `direction` limited to 0..2 (anything else reads as the y axis).
    int Axis() const { return direction >= 0 && direction <= 2 ? direction : 1; }
    // Radius scaled by the larger of the two scale axes across the capsule.
    float WorldRadius() const;
    // Length scaled by the scale along the axis, at least twice WorldRadius.
    float WorldHeight() const;
    glm::vec3 WorldCenter() const;
};

}  // namespace bw
