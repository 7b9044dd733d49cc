#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace bw {

// The triangles a navigation mesh is built from: every static solid of a scene, in world space,
// wound so that (v1 - v0) x (v2 - v0) points out of the solid (up, for a floor).
class NavMeshGeometry {
public:
    void Clear();
    // Adds one solid (flat xyz triples and index triples, as colliders hand them out). Whichever way
    // its triangles are wound, they are turned to face outwards: a closed solid by the sign of its
    // volume, an open surface (a floor plane) by facing every triangle up.
    void AddSolid(const std::vector<float>& xyz, const std::vector<int>& triangles);

    bool Empty() const { return triangles_.empty(); }
    const std::vector<float>& Vertices() const { return vertices_; }
    const std::vector<int>& Triangles() const { return triangles_; }
    int VertexCount() const { return static_cast<int>(vertices_.size() / 3); }
    int TriangleCount() const { return static_cast<int>(triangles_.size() / 3); }
    glm::vec3 BoundsMin() const { return boundsMin_; }
    glm::vec3 BoundsMax() const { return boundsMax_; }

private:
    std::vector<float> vertices_;
    std::vector<int> triangles_;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
};

}  // namespace bw
