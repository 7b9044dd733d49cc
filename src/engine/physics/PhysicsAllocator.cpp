/*
 * Serves Bullet's memory from free lists, one per power-of-two block size. A small freed block
 * goes onto its list and is handed out again rather than returned to the system; larger blocks go
 * straight to malloc and free. A header in front of each block records its class, so Free needs
 * only the pointer. Install has to run before Bullet allocates anything, because Free would look
 * for that header on blocks Allocate never made. One mutex guards the lists and the counts.
 */
#include "engine/physics/PhysicsAllocator.hpp"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace bw {

namespace {

// Size classes 16, 32, … kLargestKept bytes; the class of a large block is kLarge.
constexpr std::size_t kSmallest = 16;
// Were the largest kept size 1024, 1024 / 16 = 64 would give 7 classes, 16 to 1024.
constexpr std::size_t kClasses = std::bit_width(PhysicsAllocator::kLargestKept / kSmallest);
constexpr std::uint32_t kLarge = 0xffffffffu;

// In front of every block, sized so that what follows keeps malloc's alignment.
struct alignas(std::max_align_t) Header {
    std::uint32_t sizeClass;
};

// A kept block, linked through its own memory.
struct FreeBlock {
    // Fits in the smallest class, since a pointer needs no more than 16 bytes.
    FreeBlock* next;
};

struct Heap {
    std::mutex mutex;
    std::array<FreeBlock*, kClasses> kept{};
    bool installed = false;
    std::size_t systemAllocations = 0;
    std::size_t allocations = 0;
    std::size_t keptBlocks = 0;
    // Counts rounded class sizes, without headers.
    std::size_t keptBytes = 0;
};

// Never destroyed: a body freed during the program's exit still finds it.
Heap& TheHeap() {
    static Heap* heap = new Heap;
    return *heap;
}

constexpr std::size_t ClassSize(std::uint32_t sizeClass) {
    return kSmallest << sizeClass;
}

std::uint32_t ClassOf(std::size_t size) {
    if (size <= kSmallest) return 0;
    // Subtracting one keeps exact sizes in their own class: 32 gives 31 / 16 = 1, class 1 (32
    // bytes), while 33 gives 2, class 2 (64 bytes). Size 0 has returned above, where the
    // subtraction would wrap.
    return static_cast<std::uint32_t>(std::bit_width((size - 1) / kSmallest));
}

// One of the heap's counts, read under its lock.
std::size_t Read(std::size_t Heap::*count) {
    Heap& heap = TheHeap();
    const std::lock_guard lock(heap.mutex);
    return heap.*count;
}

void* BulletAllocate(std::size_t size) {
    return PhysicsAllocator::Allocate(size);
}

void BulletFree(void* block) {
    PhysicsAllocator::Free(block);
}

}  // namespace

void PhysicsAllocator::Install() {
    Heap& heap = TheHeap();
    const std::lock_guard lock(heap.mutex);
    if (heap.installed) return;
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    heap.installed = true;
}

bool PhysicsAllocator::Installed() {
    Heap& heap = TheHeap();
    const std::lock_guard lock(heap.mutex);
    return heap.installed;
}

void* PhysicsAllocator::Allocate(std::size_t size) {
    Heap& heap = TheHeap();
    const std::uint32_t sizeClass = size <= kLargestKept ? ClassOf(size) : kLarge;
    {
        const std::lock_guard lock(heap.mutex);
        ++heap.allocations;
        if (sizeClass != kLarge) {
            if (FreeBlock* block = heap.kept[sizeClass]) {
                heap.kept[sizeClass] = block->next;
                --heap.keptBlocks;
                heap.keptBytes -= ClassSize(sizeClass);
                // The header still holds the right class from the block's first allocation.
                return block;
            }
        }
        // Counted before malloc runs, so a failed request is included. The lock ends here and
        // malloc runs without it.
        ++heap.systemAllocations;
    }
    // A small block gets its whole class size because a later request may need it: one made for 20
    // bytes has 32 and can serve 30.
    const std::size_t body = sizeClass == kLarge ? size : ClassSize(sizeClass);
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + body));
    if (header == nullptr) return nullptr;  // Bullet's own allocator answers the same
    header->sizeClass = sizeClass;
    return header + 1;
}

void PhysicsAllocator::Free(void* block) {
    if (block == nullptr) return;
    Header* header = static_cast<Header*>(block) - 1;
    const std::uint32_t sizeClass = header->sizeClass;
    if (sizeClass == kLarge) {
        std::free(header);
        return;
    }
    Heap& heap = TheHeap();
    const std::lock_guard lock(heap.mutex);
    // Overwrites only the start of the body; the header in front stays intact for the next use.
    auto* kept = ::new (block) FreeBlock{heap.kept[sizeClass]};
    heap.kept[sizeClass] = kept;
    ++heap.keptBlocks;
    heap.keptBytes += ClassSize(sizeClass);
}

std::size_t PhysicsAllocator::SystemAllocations() {
    return Read(&Heap::systemAllocations);
}

std::size_t PhysicsAllocator::Allocations() {
    return Read(&Heap::allocations);
}

std::size_t PhysicsAllocator::KeptBlocks() {
    return Read(&Heap::keptBlocks);
}

std::size_t PhysicsAllocator::KeptBytes() {
    return Read(&Heap::keptBytes);
}

}  // namespace bw
