#pragma once

#include <algorithm>
#include <cmath>
#include <utility>

#include <LinearMath/btVector3.h>

namespace bw {

// Exact ray tests against the primitives in their own frame: origin `o`, unit direction `d`, hits
// within `maxT`. Each returns whether the ray enters the shape and, if so, the distance `t` and the
// outward unit normal `n` there. A ray starting inside misses, as it does for every collider.
// Bullet's general ray-versus-convex casts are iterative, either approximate or several times slower,
// and ray casts are the engine's hottest query (vision cones cast hundreds a frame), hence these.

// A box of half extents `half` around the origin, its faces on the axes.
inline bool RayBox(const btVector3& o, const btVector3& d, btScalar maxT, const btVector3& half, btScalar& t,
                   btVector3& n) {
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < btScalar(1e-9)) {
            if (std::abs(o[i]) > half[i]) return false;
            continue;
        }
        btScalar t1 = (-half[i] - o[i]) / d[i];
        btScalar t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    if (axis < 0 || enter < 0 || enter > maxT) return false;
    t = enter;
    n.setValue(0, 0, 0);
    n[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
    return true;
}

// A sphere of radius `r` around the origin.
inline bool RaySphere(const btVector3& o, const btVector3& d, btScalar maxT, btScalar r, btScalar& t,
                      btVector3& n) {
    const btScalar b = o.dot(d);
    const btScalar c = o.length2() - r * r;
    if (c <= 0 || b > 0) return false;  // inside, or outside and heading away
    const btScalar disc = b * b - c;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    if (t > maxT) return false;
    n = (o + d * t) / r;
    return true;
}

// A capsule of radius `r` around the segment from -halfHeight to +halfHeight on `axis` (0, 1 or 2).
inline bool RayCapsule(const btVector3& o, const btVector3& d, btScalar maxT, btScalar r, btScalar halfHeight,
                       int axis, btScalar& t, btVector3& n) {
    btVector3 up(0, 0, 0);
    up[axis] = 1;
    const btScalar along = std::clamp(o[axis], -halfHeight, halfHeight);
    if ((o - up * along).length2() <= r * r) return false;  // inside
    // Outside every part, the first entry into the union is the first entry into any part.
    bool hit = false;
    btScalar best = maxT;
    const btVector3 oSide = o - up * o[axis];
    const btVector3 dSide = d - up * d[axis];
    const btScalar a = dSide.length2();
    if (a > btScalar(1e-12)) {
        const btScalar b = oSide.dot(dSide);
        const btScalar c = oSide.length2() - r * r;
        const btScalar disc = b * b - a * c;
        if (disc >= 0) {
            const btScalar tc = (-b - std::sqrt(disc)) / a;
            if (tc >= 0 && tc <= best && std::abs(o[axis] + d[axis] * tc) <= halfHeight) {
                best = tc;
                n = (oSide + dSide * tc) / r;
                hit = true;
            }
        }
    }
    for (const btScalar end : {-halfHeight, halfHeight}) {
        btScalar ts;
        btVector3 ns;
        if (RaySphere(o - up * end, d, best, r, ts, ns) && ts <= best) {
            best = ts;
            n = ns;
            hit = true;
        }
    }
    t = best;
    return hit;
}

}  // namespace bw
