#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace bw {

// A triangle mesh built at run time (a guard's vision cone, say). Vertices are in the local space
// of the object that shows it; every three triangle indices make one triangle, wound clockwise seen
// from the side the normal faces (left-handed, like the rest of the engine). Each change bumps
// Version() so a renderer knows when to upload again.
class Mesh {
public:
    std::string name;

    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<int>& Triangles() const { return triangles_; }
    const std::vector<glm::vec3>& Normals() const { return normals_; }
    std::uint64_t Version() const { return version_; }

    void Clear();
    void SetVertices(std::vector<glm::vec3> vertices);
    // Throws std::invalid_argument when the count is not a multiple of three or an index is
    // outside the vertices.
    void SetTriangles(std::vector<int> triangles);
    // The same, copying over the current contents: their storage is kept, so a mesh rebuilt every
    // frame (a vision cone) allocates nothing once it has been as big.
    void AssignVertices(std::span<const glm::vec3> vertices);
    void AssignTriangles(std::span<const int> triangles);
    // Room for this many vertices and triangle indices, so that rebuilds up to that size allocate
    // nothing.
    void Reserve(std::size_t vertices, std::size_t indices);
    // Per-vertex normals averaged from the faces that use each vertex.
    void RecalculateNormals();

private:
    void CheckTriangles(std::span<const int> triangles) const;

    std::vector<glm::vec3> vertices_;
    std::vector<int> triangles_;
    std::vector<glm::vec3> normals_;
    std::uint64_t version_ = 0;
};

}  // namespace bw
