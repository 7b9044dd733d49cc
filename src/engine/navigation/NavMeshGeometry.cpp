/*
 * Gathers the triangles of many solids into one flat vertex and index list and keeps a bounding
 * box around them. AddSolid first measures a solid (its box, mean vertex and signed volume), then
 * appends it with the winding corrected and its indices shifted past the vertices already held. It
 * never removes anything, so Clear has to come before a new collection.
 */
#include "engine/navigation/NavMeshGeometry.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>

namespace bw {

void NavMeshGeometry::Clear() {
    vertices_.clear();
    triangles_.clear();
    boundsMin_ = boundsMax_ = glm::vec3(0.0f);
}

void NavMeshGeometry::AddSolid(const std::vector<float>& xyz, const std::vector<int>& triangles) {
    assert(xyz.size() % 3 == 0 && triangles.size() % 3 == 0);
    const int vertexCount = static_cast<int>(xyz.size() / 3);
    if (vertexCount == 0 || triangles.empty()) return;
    auto vertex = [&](int i) { return glm::vec3(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]); };

    glm::vec3 lo = vertex(0), hi = lo, centre(0.0f);
    for (int i = 0; i < vertexCount; ++i) {
        const glm::vec3 v = vertex(i);
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
        centre += v;
    }
    centre /= static_cast<float>(vertexCount);

    // Six times the signed volume, taken about the centre to keep the sum well conditioned.
    double volume6 = 0;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const glm::dvec3 a = vertex(triangles[t]) - centre, b = vertex(triangles[t + 1]) - centre,
                         c = vertex(triangles[t + 2]) - centre;
        volume6 += glm::dot(a, glm::cross(b, c));
    }
    const double extent = glm::length(glm::dvec3(hi - lo));
    // The limit grows with the cube of the diagonal, so size does not matter: at a diagonal of 10
    // the sum must exceed 0.001 either way, or the surface counts as open.
    const bool closed = std::abs(volume6) > 1e-6 * extent * extent * extent;
    const bool flipAll = closed && volume6 < 0;

    const int base = VertexCount();
    // The stored bounds are zero while empty; merging with them would pull the origin into the
    // box.
    if (triangles_.empty()) {
        boundsMin_ = lo;
        boundsMax_ = hi;
    } else {
        boundsMin_ = glm::min(boundsMin_, lo);
        boundsMax_ = glm::max(boundsMax_, hi);
    }
    vertices_.insert(vertices_.end(), xyz.begin(), xyz.end());
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
        assert(i0 >= 0 && i0 < vertexCount && i1 >= 0 && i1 < vertexCount && i2 >= 0 && i2 < vertexCount);
        bool flip = flipAll;
        if (!closed) {
            const glm::vec3 n = glm::cross(vertex(i1) - vertex(i0), vertex(i2) - vertex(i0));
            // A vertical triangle has n.y of 0 and keeps its winding.
            flip = n.y < 0;
        }
        triangles_.push_back(base + i0);
        triangles_.push_back(base + (flip ? i2 : i1));
        triangles_.push_back(base + (flip ? i1 : i2));
    }
}

}  // namespace bw
