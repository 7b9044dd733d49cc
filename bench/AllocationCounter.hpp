#pragma once

#include <cstddef>

namespace bw::bench {

// Heap allocations made by this program so far. Every benchmark program links the counting
// replacement of the global allocator (AllocationCounter.cpp), so a benchmark reports allocations
// per frame as the difference of two readings.
std::size_t Allocations();
// Blocks the physics library's heap (PhysicsAllocator: Bullet allocates through it, not through C++
// new) has taken from the system so far, apart from Allocations().
std::size_t PhysicsAllocations();

}  // namespace bw::bench
