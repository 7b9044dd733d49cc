#pragma once

#include <cstddef>

namespace bw {

// The heap of the physics library. Bullet allocates through hooks of its own (not C++ new) and does
// so in play: every pair of bodies that starts to overlap makes its collision algorithm's arrays,
// and frees them when the pair parts. This heap keeps the small blocks it is given back, by size
// class, and hands them out again, so that a level in steady play takes nothing from the system;
// large blocks (the world's tables, mesh data) go to the system as before.
//
// Installed by the first PhysicsWorld, before Bullet allocates anything, and kept for the rest of
// the process, since a block must go back to the heap that made it. Thread-safe.
class PhysicsAllocator {
public:
    PhysicsAllocator() = delete;

    // Makes this heap Bullet's; later calls do nothing.
    static void Install();
    static bool Installed();

    // Blocks taken from the system so far (new small blocks and every large one).
    static std::size_t SystemAllocations();
    // Blocks handed out so far, from the kept ones or the system.
    static std::size_t Allocations();
    // Small blocks kept for reuse now, and the bytes they hold.
    static std::size_t KeptBlocks();
    static std::size_t KeptBytes();

    // The hooks themselves (public for tests).
    static void* Allocate(std::size_t size);
    static void Free(void* block);

    // The largest block kept for reuse; larger ones go back to the system.
    static constexpr std::size_t kLargestKept = 4096;
};

}  // namespace bw
