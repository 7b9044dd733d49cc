#pragma once

#include <vector>

#include "app/desktop/GpuMesh.hpp"

namespace bw {

// Vertices and triangle indices of the primitive shapes, centred on the origin and one unit
// across, for the renderer to scale into place.
class PrimitiveShapes {
public:
    struct Shape {
        std::vector<SceneVertex> vertices;
        std::vector<unsigned> indices;
    };

    PrimitiveShapes() = delete;

    static Shape Box();
    // `segments` around, `rings` from pole to pole.
    static Shape Sphere(int segments = 24, int rings = 12);
    // Axis along y, one unit high, with caps.
    static Shape Cylinder(int segments = 24);
    // Axis along y, one unit across and `height` (at least 1) from end to end, with round ends.
    static Shape Capsule(float height, int segments = 24, int rings = 12);
    // In the XY plane facing −Z (towards a camera looking along +Z), uv (0, 0) at the top left.
    static Shape Quad();
    // In the XZ plane facing up, uv (0, 0) at the far left (−X, +Z) corner.
    static Shape FloorQuad();
};

}  // namespace bw
