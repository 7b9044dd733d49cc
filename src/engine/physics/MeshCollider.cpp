/*
 * Holds a local-space triangle mesh and transforms each vertex by the full local-to-world matrix
 * when bounds or triangles are asked for. SetMesh stores any mesh unchecked; MeshProblem does the
 * checking, and triangle output depends on it.
 */
#include "engine/physics/MeshCollider.hpp"

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "engine/object/Transform.hpp"

namespace bw {

void MeshCollider::SetMesh(std::vector<glm::vec3> newVertices, std::vector<int> newIndices) {
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    // Raised before the notice goes out, so the world already sees the new version when it is
    // told.
    ++meshVersion_;
    ShapeChanged();
}

// Stops at the first problem found. A mesh without indices passes.
std::string MeshCollider::MeshProblem() const {
    if (indices.size() % 3 != 0)
        return "has " + std::to_string(indices.size()) + " indices, which is not a whole number of triangles";
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size())
            return "index " + std::to_string(i) + " (" + std::to_string(indices[i]) + ") is outside the " +
                   std::to_string(vertices.size()) + " vertices";
    }
    return {};
}

bw::Bounds MeshCollider::Bounds() const {
    const Transform& t = GetTransform();
    // Without vertices there is no vertices[0] to start from, so the box shrinks to the object's
    // position.
    if (vertices.empty()) {
        const glm::vec3 p = t.Position();
        return {p, p};
    }
    const glm::mat4 m = t.LocalToWorldMatrix();
    glm::vec3 lo(m * glm::vec4(vertices[0], 1.0f));
    glm::vec3 hi = lo;
    for (const glm::vec3& v : vertices) {
        const glm::vec3 w(m * glm::vec4(v, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return {lo, hi};
}

void MeshCollider::AppendWorldTriangles(std::vector<float>& xyz, std::vector<int>& triangles) const {
    // A faulty mesh appends nothing, leaving both arrays as they were.
    if (!MeshProblem().empty()) return;
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    // Counts the vertices already there: 24 floats make base 8, so index 2 is written as 10.
    const int base = static_cast<int>(xyz.size() / 3);
    for (const glm::vec3& v : vertices) {
        const glm::vec3 w(m * glm::vec4(v, 1.0f));
        xyz.insert(xyz.end(), {w.x, w.y, w.z});
    }
    // A mirroring scale turns the winding inside out; flip it back.
    const glm::vec3 s = GetTransform().LossyScale();
    // Two negative axes cancel out: (-1, -1, 1) is a rotation, not a mirroring. When mirrored,
    // triangle 0, 1, 2 is written as 0, 2, 1.
    const bool mirrored = s.x * s.y * s.z < 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        triangles.push_back(base + indices[i]);
        triangles.push_back(base + indices[mirrored ? i + 2 : i + 1]);
        triangles.push_back(base + indices[mirrored ? i + 1 : i + 2]);
    }
}

}  // namespace bw
