#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.hpp"

namespace bw {

// A box of `size` around `center`, both in the object's local space.
class BoxCollider final : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    ShapeType Shape() const override { return ShapeType::Box; }
    bw::Bounds Bounds() const override;
    void AppendWorldTriangles(std::vector<float>& xyz, std::vector<int>& triangles) const override;

    // Half the size after the transform's scale (never negative).
    glm::vec3 WorldHalfExtents() const;
    glm::vec3 WorldCenter() const;
};

}  // namespace bw
