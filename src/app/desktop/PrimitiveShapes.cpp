/*
 * Builds vertex and index lists for simple solids and flat quads, without touching OpenGL. The
 * round shapes share one grid builder, to which they pass a function that gives the point and
 * normal at a column and row; the others push their corners by hand. Every shape is a list of
 * triangles with indices counted from its own first vertex.
 */
#include "app/desktop/PrimitiveShapes.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace bw {

namespace {

constexpr float kPi = 3.14159265358979f;

void Push(PrimitiveShapes::Shape& s, glm::vec3 p, glm::vec3 n, float u, float v) {
    s.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v});
}

// A grid of (segments + 1) × (rings + 1) vertices made by `at`, joined into quads.
template <class At>
void Lathe(PrimitiveShapes::Shape& s, int segments, int rings, At at) {
    // Indices are counted from here, so the grid can join a shape that already has vertices.
    const auto base = static_cast<unsigned>(s.vertices.size());
    for (int r = 0; r <= rings; ++r)
        for (int i = 0; i <= segments; ++i) {
            glm::vec3 p, n;
            at(i, r, p, n);
            // The last column repeats the first one's position but has u = 1 instead of 0, so a
            // texture can go all the way round. 24 segments thus make 25 columns.
            Push(s, p, n, static_cast<float>(i) / static_cast<float>(segments),
                 static_cast<float>(r) / static_cast<float>(rings));
        }
    const auto row = static_cast<unsigned>(segments + 1);
    for (unsigned r = 0; r < static_cast<unsigned>(rings); ++r)
        for (unsigned i = 0; i < static_cast<unsigned>(segments); ++i) {
            // a and b are neighbours in one row, c and d lie under them in the next. With 24
            // segments and base 0, r = 1 and i = 0 give 25, 26, 50 and 51.
            const unsigned a = base + r * row + i, b = a + 1, c = a + row, d = c + 1;
            s.indices.insert(s.indices.end(), {a, c, b, b, c, d});
        }
}

}  // namespace

PrimitiveShapes::Shape PrimitiveShapes::Box() {
    Shape s;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // u and v span the face. For n = +Y, u is +X and v is −Z, so the first corner is (-0.5,
        // 0.5, 0.5). Corners are not shared between faces, because each face needs its own normal.
        const glm::vec3 u = std::abs(n.x) > 0.5f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const glm::vec3 v = glm::cross(n, u);
        const auto base = static_cast<unsigned>(s.vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners)
            Push(s, 0.5f * (n + c[0] * u + c[1] * v), n, (c[0] + 1) / 2, (c[1] + 1) / 2);
        s.indices.insert(s.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return s;
}

PrimitiveShapes::Shape PrimitiveShapes::Sphere(int segments, int rings) {
    Shape s;
    Lathe(s, segments, rings, [&](int i, int r, glm::vec3& p, glm::vec3& n) {
        const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        const float phi = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        // theta runs from the +Y pole down to the −Y pole, and phi goes round from +Z towards +X.
        // The normal has length 1, so half of it is the point on a sphere one unit across.
        n = {std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
        p = 0.5f * n;
    });
    return s;
}

PrimitiveShapes::Shape PrimitiveShapes::Cylinder(int segments) {
    Shape s;
    Lathe(s, segments, 1, [&](int i, int r, glm::vec3& p, glm::vec3& n) {
        const float phi = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        n = {std::sin(phi), 0, std::cos(phi)};
        p = 0.5f * n + glm::vec3(0, r == 0 ? 0.5f : -0.5f, 0);
    });
    for (float y : {0.5f, -0.5f}) {
        // The caps have vertices of their own, since their normals run along y and not outwards.
        // The rim repeats its first point, so the last triangle, with i = segments - 1, ends on an
        // existing vertex.
        const auto centre = static_cast<unsigned>(s.vertices.size());
        const glm::vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
        Push(s, {0, y, 0}, n, 0.5f, 0.5f);
        for (int i = 0; i <= segments; ++i) {
            const float phi = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            Push(s, {0.5f * std::sin(phi), y, 0.5f * std::cos(phi)}, n, 0.5f + 0.5f * std::sin(phi),
                 0.5f + 0.5f * std::cos(phi));
        }
        for (unsigned i = 0; i < static_cast<unsigned>(segments); ++i)
            s.indices.insert(s.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
    }
    return s;
}

PrimitiveShapes::Shape PrimitiveShapes::Capsule(float height, int segments, int rings) {
    Shape s;
    const float straight = std::max(height, 1.0f) - 1.0f;
    // A sphere whose upper half is lifted and lower half lowered by half the straight part; the
    // band between the halves is the side.
    const int half = rings / 2;
    // The extra row doubles the middle ring: with 12 rings, rows 6 and 7 both use ring 6, one
    // lifted and one lowered. A height of 2 moves them by 0.5 each, so the ends reach y = 1 and y
    // = -1.
    Lathe(s, segments, rings + 1, [&](int i, int r, glm::vec3& p, glm::vec3& n) {
        const int ring = r <= half ? r : r - 1;
        const float theta = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        const float phi = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        n = {std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
        p = 0.5f * n + glm::vec3(0, r <= half ? straight / 2 : -straight / 2, 0);
    });
    return s;
}

PrimitiveShapes::Shape PrimitiveShapes::Quad() {
    Shape s;
    const glm::vec3 n{0, 0, -1};
    Push(s, {-0.5f, 0.5f, 0}, n, 0, 0);
    Push(s, {0.5f, 0.5f, 0}, n, 1, 0);
    Push(s, {0.5f, -0.5f, 0}, n, 1, 1);
    Push(s, {-0.5f, -0.5f, 0}, n, 0, 1);
    s.indices = {0, 1, 2, 0, 2, 3};
    return s;
}

PrimitiveShapes::Shape PrimitiveShapes::FloorQuad() {
    Shape s;
    const glm::vec3 n{0, 1, 0};
    Push(s, {-0.5f, 0, 0.5f}, n, 0, 0);
    Push(s, {0.5f, 0, 0.5f}, n, 1, 0);
    Push(s, {0.5f, 0, -0.5f}, n, 1, 1);
    Push(s, {-0.5f, 0, -0.5f}, n, 0, 1);
    s.indices = {0, 1, 2, 0, 2, 3};
    return s;
}

}  // namespace bw
