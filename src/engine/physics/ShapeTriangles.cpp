#include "engine/physics/ShapeTriangles.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace bw {

namespace {

void PushVertex(std::vector<float>& xyz, const glm::vec3& v) {
    xyz.push_back(v.x);
    xyz.push_back(v.y);
    xyz.push_back(v.z);
}

// Adds triangle (a, b, c), flipped if needed so that its normal points away from `inside`.
void PushOutward(const std::vector<float>& xyz, std::vector<int>& triangles, int a, int b, int c,
                 const glm::vec3& inside) {
    auto at = [&](int i) {
        const auto k = static_cast<std::size_t>(i) * 3;
        return glm::vec3(xyz[k], xyz[k + 1], xyz[k + 2]);
    };
    const glm::vec3 pa = at(a);
    const glm::vec3 n = glm::cross(at(b) - pa, at(c) - pa);
    const glm::vec3 centroid = (pa + at(b) + at(c)) / 3.0f;
    if (glm::dot(n, centroid - inside) < 0) std::swap(b, c);
    triangles.push_back(a);
    triangles.push_back(b);
    triangles.push_back(c);
}

}  // namespace

void AppendBoxTriangles(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents,
                        std::vector<float>& xyz, std::vector<int>& triangles) {
    const int base = static_cast<int>(xyz.size() / 3);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? halfExtents.x : -halfExtents.x,
                               (i & 2) ? halfExtents.y : -halfExtents.y,
                               (i & 4) ? halfExtents.z : -halfExtents.z);
        PushVertex(xyz, center + rotation * corner);
    }
    // Each face as a quad of corner indices (bit 0 x, bit 1 y, bit 2 z); winding is fixed afterwards.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : kFaces) {
        PushOutward(xyz, triangles, base + f[0], base + f[1], base + f[2], center);
        PushOutward(xyz, triangles, base + f[0], base + f[2], base + f[3], center);
    }
}

void AppendCapsuleTriangles(const glm::vec3& center, const glm::quat& rotation, int axis, float radius,
                            float height, std::vector<float>& xyz, std::vector<int>& triangles) {
    // Eight sides and two rings per cap: coarse, but within a few centimetres of the solid.
    constexpr int kSides = 8;
    constexpr int kCapRings = 2;
    constexpr float kPi = 3.14159265358979f;
    const float half = std::max(0.0f, height * 0.5f - radius);
    // Local frame of the capsule: `up` is its axis.
    glm::vec3 up(0.0f), side1(0.0f), side2(0.0f);
    up[axis] = 1.0f;
    side1[(axis + 1) % 3] = 1.0f;
    side2[(axis + 2) % 3] = 1.0f;
    auto point = [&](const glm::vec3& local) { return center + rotation * local; };

    const int top = static_cast<int>(xyz.size() / 3);
    PushVertex(xyz, point(up * (half + radius)));
    // Rings from the top pole down: kCapRings on the upper cap (the last at the equator), the same below.
    int rings = 0;
    for (int cap = 0; cap < 2; ++cap) {
        // A sphere has one equator ring, not two on top of each other.
        for (int r = (cap == 1 && half <= 0.0f) ? 1 : 0; r < kCapRings; ++r) {
            const int step = cap == 0 ? r + 1 : kCapRings - r;
            const float polar = kPi * 0.5f * static_cast<float>(step) / static_cast<float>(kCapRings);
            const float ringRadius = radius * std::sin(polar);
            const float y = (cap == 0 ? 1.0f : -1.0f) * (half + radius * std::cos(polar));
            for (int s = 0; s < kSides; ++s) {
                const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(kSides);
                PushVertex(xyz, point(up * y + (side1 * std::cos(a) + side2 * std::sin(a)) * ringRadius));
            }
            ++rings;
        }
    }
    const int bottom = static_cast<int>(xyz.size() / 3);
    PushVertex(xyz, point(-up * (half + radius)));

    auto ring = [&](int r, int s) { return top + 1 + r * kSides + (s % kSides); };
    for (int s = 0; s < kSides; ++s) {
        PushOutward(xyz, triangles, top, ring(0, s), ring(0, s + 1), center);
        PushOutward(xyz, triangles, bottom, ring(rings - 1, s + 1), ring(rings - 1, s), center);
    }
    // The mesh is convex, so facing away from the centre is facing out.
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < kSides; ++s) {
            const int a = ring(r, s), b = ring(r, s + 1), c = ring(r + 1, s + 1), d = ring(r + 1, s);
            PushOutward(xyz, triangles, a, b, c, center);
            PushOutward(xyz, triangles, a, c, d, center);
        }
    }
}

}  // namespace bw
