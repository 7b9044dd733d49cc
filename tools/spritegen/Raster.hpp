#pragma once

#include <functional>
#include <vector>

namespace bw::spritegen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

// One square picture painted with shapes, each given as an inside test over the unit square
// (x right, y down, 0..1). Edges are smoothed by sampling every pixel 4 × 4 times.
class Raster {
public:
    using Shape = std::function<bool(float x, float y)>;

    explicit Raster(int size);

    int Size() const { return size_; }
    // Paints `color` over what is there wherever `inside` holds, in proportion to the coverage.
    void Fill(const Shape& inside, Rgba color);
    // A soft round spot: full `color` in the middle fading to nothing at `radius`.
    void Glow(float cx, float cy, float radius, Rgba color);
    const Rgba& At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * size_ + x]; }

    // Shapes.
    static Shape Disc(float cx, float cy, float r);
    static Shape Ring(float cx, float cy, float r, float thickness);
    static Shape Box(float x0, float y0, float x1, float y1, float corner = 0);
    // A stroke of `width` from (x0, y0) to (x1, y1) with round ends.
    static Shape Line(float x0, float y0, float x1, float y1, float width);
    static Shape Polygon(std::vector<float> xy);
    // A five-pointed star, point up.
    static Shape Star(float cx, float cy, float outer, float inner);
    // The part of a ring between two angles (degrees, clockwise from the top).
    static Shape Arc(float cx, float cy, float r, float thickness, float from, float to);
    static Shape Union(Shape a, Shape b);
    static Shape Minus(Shape a, Shape b);

private:
    int size_;
    std::vector<Rgba> pixels_;
};

}  // namespace bw::spritegen
