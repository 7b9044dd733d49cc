#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct btBroadphaseProxy;

namespace bw {

// The colliders that one query of the physics world found in a box, kept for the many rays that
// follow inside it (a vision cone's rays and edge probes). Casting against the set runs the same
// exact tests as a world ray cast, without walking the world's tree once per ray. Valid until the
// world next changes: gather again every frame.
class ColliderSet {
public:
    std::size_t Size() const { return proxies_.size(); }
    bool Empty() const { return proxies_.empty(); }
    void Clear() { proxies_.clear(); }

private:
    friend class PhysicsWorld;
    std::vector<const btBroadphaseProxy*> proxies_;
    std::uint32_t layerMask_ = 0;
    bool hitTriggers_ = true;
    std::uint64_t worldStamp_ = 0;  // the world's state when gathered
};

}  // namespace bw
