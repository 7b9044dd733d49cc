/*
 * Holds triangle geometry that is rebuilt at run time and counts its changes in a version number.
 * The order of calls matters: vertices go in first because triangle indices are checked against
 * them, and normals come last because they are computed from both. New vertices drop the old
 * normals, so RecalculateNormals has to follow them.
 */
#include "engine/render/Mesh.hpp"

#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

namespace bw {

void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    normals_.clear();
    ++version_;
}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    vertices_ = std::move(vertices);
    normals_.clear();
    ++version_;
}

// The span must not point into this mesh's own vertices: vector::assign does not allow a range
// taken from itself.
void Mesh::AssignVertices(std::span<const glm::vec3> vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    normals_.clear();
    ++version_;
}

// Normals get the vertex count because there is one per vertex. The contents stay the same, so the
// version does too.
void Mesh::Reserve(std::size_t vertices, std::size_t indices) {
    vertices_.reserve(vertices);
    normals_.reserve(vertices);
    triangles_.reserve(indices);
}

// Runs before anything is stored, so a throw leaves the old triangles and the version as they
// were. An empty list passes.
void Mesh::CheckTriangles(std::span<const int> triangles) const {
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument("mesh \"" + name + "\": triangle index count " +
                                    std::to_string(triangles.size()) + " is not a multiple of 3");
    for (int index : triangles) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices_.size())
            throw std::invalid_argument("mesh \"" + name + "\": triangle index " + std::to_string(index) +
                                        " is outside its " + std::to_string(vertices_.size()) + " vertices");
    }
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    CheckTriangles(triangles);
    triangles_ = std::move(triangles);
    ++version_;
}

void Mesh::AssignTriangles(std::span<const int> triangles) {
    CheckTriangles(triangles);
    triangles_.assign(triangles.begin(), triangles.end());
    ++version_;
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const glm::vec3& a = vertices_[triangles_[i]];
        const glm::vec3& b = vertices_[triangles_[i + 1]];
        const glm::vec3& c = vertices_[triangles_[i + 2]];
        // Clockwise winding in a left-handed frame: (b - a) x (c - a) points to the viewer.
        const glm::vec3 face = glm::cross(b - a, c - a);
        // The cross product is not normalised: its length is twice the triangle's area, so larger
        // faces pull a shared normal further their way.
        normals_[triangles_[i]] += face;
        normals_[triangles_[i + 1]] += face;
        normals_[triangles_[i + 2]] += face;
    }
    for (glm::vec3& n : normals_) {
        const float length = glm::length(n);
        // A vertex that no triangle uses, or whose faces cancel out, has a zero sum; it gets
        // straight up instead of a division by zero.
        n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    ++version_;
}

}  // namespace bw
