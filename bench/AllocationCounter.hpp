#pragma once

#include <cstddef>

namespace bw::bench {

// Heap allocations made by this program so far. Every benchmark program links the counting
// replacement of the global allocator (AllocationCounter.cpp), so a benchmark reports allocations
// per frame as the difference of two readings.
std::size_t Allocations();
// Counts an allocation made outside C++ new (a library's own allocator hook).
void CountAllocation();

}  // namespace bw::bench
