#pragma once

#include <cstddef>

namespace bw::bench {

// Heap allocations made by this program so far. Every benchmark program links the counting
// replacement of the global allocator (AllocationCounter.cpp), so a benchmark reports allocations
// per frame as the difference of two readings.
std::size_t Allocations();
// Counts an allocation made outside C++ new (a library's own allocator hook).
void CountAllocation();
// From this call on, counts the physics library's own allocations (Bullet's aligned allocator,
// which calls malloc, not C++ new) apart from Allocations(): PhysicsAllocations() so far.
void CountPhysicsAllocations();
std::size_t PhysicsAllocations();

}  // namespace bw::bench
