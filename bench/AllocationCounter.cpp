#include "AllocationCounter.hpp"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <new>

namespace {
std::size_t g_allocations = 0;
std::size_t g_physicsAllocations = 0;

// Both hand out plain malloc blocks, as Bullet's default does, so either may free what the other
// gave.
void* CountedPhysicsAlloc(std::size_t size) {
    ++g_physicsAllocations;
    return std::malloc(size);
}
void PhysicsFree(void* p) {
    std::free(p);
}
}  // namespace

namespace bw::bench {
std::size_t Allocations() {
    return g_allocations;
}
void CountAllocation() {
    ++g_allocations;
}
void CountPhysicsAllocations() {
    btAlignedAllocSetCustom(CountedPhysicsAlloc, PhysicsFree);
}
std::size_t PhysicsAllocations() {
    return g_physicsAllocations;
}
}  // namespace bw::bench

// Counting replacement of the global allocator. Out of line so that the compiler does not pair
// malloc and free across it and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
