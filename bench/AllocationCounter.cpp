#include "AllocationCounter.hpp"

#include <cstdlib>
#include <new>

#include "engine/physics/PhysicsAllocator.hpp"

namespace {
std::size_t g_allocations = 0;
}  // namespace

namespace bw::bench {
std::size_t Allocations() {
    return g_allocations;
}
std::size_t PhysicsAllocations() {
    return PhysicsAllocator::SystemAllocations();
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
