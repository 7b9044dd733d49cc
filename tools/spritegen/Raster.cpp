/*
 * Draws antialiased shapes into a square image with straight, not premultiplied, alpha. A shape is
 * a function telling whether a point is inside, in coordinates where the image spans 0..1 and y
 * points down, so drawings do not depend on the pixel size. The factories and combinators only
 * build such functions; pixels change when Fill samples one or Glow paints directly. Each call
 * blends over what is already there, so the order of calls is the stacking order.
 */
#include "spritegen/Raster.hpp"

#include <algorithm>
#include <cmath>

namespace bw::spritegen {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kSamples = 4;
}  // namespace

Raster::Raster(int size) : size_(size), pixels_(static_cast<std::size_t>(size) * size, Rgba{0, 0, 0, 0}) {}

void Raster::Fill(const Shape& inside, Rgba color) {
    // Each pixel is tested at the centres of a 4 by 4 grid of cells. For a size of 16, step is
    // 1/64 and the first point lies at 0.5/64.
    const float step = 1.0f / static_cast<float>(size_ * kSamples);
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += inside((static_cast<float>(x * kSamples + sx) + 0.5f) * step,
                                   (static_cast<float>(y * kSamples + sy) + 0.5f) * step)
                                ? 1
                                : 0;
            if (hits == 0) continue;
            // Coverage scales the alpha: an opaque colour with 8 of 16 hits blends at 0.5.
            const float a = color.a * static_cast<float>(hits) / (kSamples * kSamples);
            Rgba& p = pixels_[static_cast<std::size_t>(y) * size_ + x];
            // "Over" with straight alpha.
            const float out = a + p.a * (1 - a);
            // Both layers are fully transparent here, and the divisions below would be by zero.
            if (out <= 0) continue;
            p.r = (color.r * a + p.r * p.a * (1 - a)) / out;
            p.g = (color.g * a + p.g * p.a * (1 - a)) / out;
            p.b = (color.b * a + p.b * p.a * (1 - a)) / out;
            p.a = out;
        }
    }
}

// Samples once per pixel, at its centre, since the falloff is already smooth. Alpha drops with the
// square of the remaining distance: halfway out it is a quarter of the full value.
void Raster::Glow(float cx, float cy, float radius, Rgba color) {
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            const float px = (static_cast<float>(x) + 0.5f) / static_cast<float>(size_);
            const float py = (static_cast<float>(y) + 0.5f) / static_cast<float>(size_);
            const float d = std::hypot(px - cx, py - cy) / radius;
            if (d >= 1) continue;
            const float falloff = (1 - d) * (1 - d);
            Rgba& p = pixels_[static_cast<std::size_t>(y) * size_ + x];
            const float a = color.a * falloff;
            const float out = a + p.a * (1 - a);
            p.r = (color.r * a + p.r * p.a * (1 - a)) / out;
            p.g = (color.g * a + p.g * p.a * (1 - a)) / out;
            p.b = (color.b * a + p.b * p.a * (1 - a)) / out;
            p.a = out;
        }
    }
}

Raster::Shape Raster::Disc(float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

// The thickness grows inwards from r, so r stays the outer edge.
Raster::Shape Raster::Ring(float cx, float cy, float r, float thickness) {
    return [=](float x, float y) {
        const float d = std::hypot(x - cx, y - cy);
        return d <= r && d >= r - thickness;
    };
}

Raster::Shape Raster::Box(float x0, float y0, float x1, float y1, float corner) {
    return [=](float x, float y) {
        if (x < x0 || x > x1 || y < y0 || y > y1) return false;
        // How far the point lies beyond the inner rectangle, the box shrunk by corner on every
        // side. It is nonzero on both axes only in the corner squares, where the test below
        // becomes a circle; a corner of 0 gives a plain box.
        const float qx = std::max({x0 + corner - x, x - (x1 - corner), 0.0f});
        const float qy = std::max({y0 + corner - y, y - (y1 - corner), 0.0f});
        return qx * qx + qy * qy <= corner * corner;
    };
}

Raster::Shape Raster::Line(float x0, float y0, float x1, float y1, float width) {
    return [=](float x, float y) {
        const float dx = x1 - x0, dy = y1 - y0;
        const float len2 = dx * dx + dy * dy;
        float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
        // Clamping to the segment gives round ends. A line of zero length keeps t at 0 and becomes
        // a disc of diameter width.
        t = std::clamp(t, 0.0f, 1.0f);
        const float ex = x0 + t * dx - x, ey = y0 + t * dy - y;
        return ex * ex + ey * ey <= width * width * 0.25f;
    };
}

Raster::Shape Raster::Polygon(std::vector<float> xy) {
    return [points = std::move(xy)](float x, float y) {
        // Even-odd crossings of a ray to the right.
        bool inside = false;
        const std::size_t n = points.size() / 2;
        // Starting j at the last point closes the outline, so the first point need not be
        // repeated.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = points[2 * i], yi = points[2 * i + 1];
            const float xj = points[2 * j], yj = points[2 * j + 1];
            // The first test admits only edges whose ends lie on different sides of y, so yj - yi
            // is never zero in the division. Areas the outline covers twice come out as holes.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside;
    };
}

// Ten corners, 36 degrees apart, alternate between outer and inner radius; the first is an outer
// one straight above the centre.
Raster::Shape Raster::Star(float cx, float cy, float outer, float inner) {
    std::vector<float> xy;
    for (int i = 0; i < 10; ++i) {
        const float angle = static_cast<float>(i) * kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        xy.push_back(cx + r * std::sin(angle));
        xy.push_back(cy - r * std::cos(angle));
    }
    return Polygon(std::move(xy));
}

Raster::Shape Raster::Arc(float cx, float cy, float r, float thickness, float from, float to) {
    return [=](float x, float y) {
        const float d = std::hypot(x - cx, y - cy);
        if (d > r || d < r - thickness) return false;
        float angle = std::atan2(x - cx, cy - y) * 180 / kPi;  // clockwise from the top, y down
        if (angle < 0) angle += 360;
        // When from exceeds to, the arc runs through the top: 300 to 60 includes 350 and 10 but
        // not 180. Both angles are expected in 0..360, like the computed one.
        return from <= to ? angle >= from && angle <= to : angle >= from || angle <= to;
    };
}

// The result holds its own copies of both shapes, so it can outlive them.
Raster::Shape Raster::Union(Shape a, Shape b) {
    return [=](float x, float y) { return a(x, y) || b(x, y); };
}

Raster::Shape Raster::Minus(Shape a, Shape b) {
    return [=](float x, float y) { return a(x, y) && !b(x, y); };
}

}  // namespace bw::spritegen
