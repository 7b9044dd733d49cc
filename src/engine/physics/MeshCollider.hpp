#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/Collider.hpp"

namespace bw {

// A triangle mesh in the object's local space: `indices` holds three vertex indices per triangle.
// It is a static or kinematic solid: on a dynamic Rigidbody it still only follows its transform.
// Ray casts see the side a triangle's cross(b - a, c - a) faces.
class MeshCollider final : public Collider {
public:
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;

    // Replaces the mesh. Changing the vectors in place at run time needs a call to this (with them) so
    // that the physics world rebuilds its copy.
    void SetMesh(std::vector<glm::vec3> newVertices, std::vector<int> newIndices);
    std::uint32_t MeshVersion() const { return meshVersion_; }
    // Empty when the mesh can be built; otherwise what is wrong with it.
    std::string MeshProblem() const;

    ShapeType Shape() const override { return ShapeType::Mesh; }
    bw::Bounds Bounds() const override;
    void AppendWorldTriangles(std::vector<float>& xyz, std::vector<int>& triangles) const override;

private:
    std::uint32_t meshVersion_ = 0;
};

}  // namespace bw
