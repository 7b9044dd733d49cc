#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.hpp"

namespace bw {

// A sphere of `radius` around `center` (local space). The largest axis of the scale scales it.
class SphereCollider final : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    ShapeType Shape() const override { return ShapeType::Sphere; }
    bw::Bounds Bounds() const override;
    void AppendWorldTriangles(std::vector<float>& xyz, std::vector<int>& triangles) const override;

    float WorldRadius() const;
    glm::vec3 WorldCenter() const;
};

}  // namespace bw
