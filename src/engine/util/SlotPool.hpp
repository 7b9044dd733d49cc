#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace bw {

// Slots for values of T, each with a generation. A slot and the generation it had when it was
// taken name one use of that slot: once the slot is retired or released they name nothing, also
// after the slot has been taken again. Values never move (the pool grows by whole chunks), so a
// reference to one stays good while new slots are taken. Released slots are taken again
// last-released first; only a new chunk allocates (see Reserve).
//
// A slot is Free, Live (taken, found by its handle) or Retired (no longer found by any handle, its
// value still in place until it is released: a caller can end a use at once and free the storage
// later, when nothing runs from it any more).
template <class T, std::uint32_t ChunkBits = 8>
class SlotPool {
public:
    struct Handle {
        std::uint32_t slot;
        std::uint32_t generation;
    };

    SlotPool() = default;
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    // Takes a slot; its value is a fresh T.
    Handle Acquire() {
        std::uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            if (size_ == Capacity()) AddChunk();
            slot = size_++;
        }
        Chunk& c = ChunkOf(slot);
        c.states[slot & kMask] = State::Live;
        ++live_;
        return {slot, c.generations[slot & kMask]};
    }

    // Makes room for `count` slots in all, so that taking them allocates nothing.
    void Reserve(std::size_t count) {
        while (Capacity() < count) AddChunk();
    }

    // Ends the slot's current use: its handles find nothing from now on. The value stays.
    void Retire(std::uint32_t slot) {
        Chunk& c = ChunkOf(slot);
        assert(c.states[slot & kMask] == State::Live);
        c.states[slot & kMask] = State::Retired;
        ++c.generations[slot & kMask];
        --live_;
    }

    // Gives the slot back (retiring it if it is live) and resets its value.
    void Release(std::uint32_t slot) {
        Chunk& c = ChunkOf(slot);
        assert(c.states[slot & kMask] != State::Free);
        if (c.states[slot & kMask] == State::Live) Retire(slot);
        c.values[slot & kMask] = T();
        c.states[slot & kMask] = State::Free;
        free_.push_back(slot);
    }

    // The value of a live slot whose generation is `generation`, else null.
    T* Find(std::uint32_t slot, std::uint32_t generation) {
        if (slot >= size_) return nullptr;
        Chunk& c = ChunkOf(slot);
        const std::uint32_t i = slot & kMask;
        return c.states[i] == State::Live && c.generations[i] == generation ? &c.values[i] : nullptr;
    }
    const T* Find(std::uint32_t slot, std::uint32_t generation) const {
        return const_cast<SlotPool*>(this)->Find(slot, generation);
    }
    // The value of a live slot, else null.
    T* FindLive(std::uint32_t slot) {
        if (slot >= size_) return nullptr;
        Chunk& c = ChunkOf(slot);
        return c.states[slot & kMask] == State::Live ? &c.values[slot & kMask] : nullptr;
    }

    // The value in a slot that has been taken (live or retired).
    T& operator[](std::uint32_t slot) {
        assert(slot < size_ && ChunkOf(slot).states[slot & kMask] != State::Free);
        return ChunkOf(slot).values[slot & kMask];
    }
    const T& operator[](std::uint32_t slot) const { return const_cast<SlotPool&>(*this)[slot]; }

    bool IsLive(std::uint32_t slot) const {
        return slot < size_ && ChunkOf(slot).states[slot & kMask] == State::Live;
    }
    bool IsFree(std::uint32_t slot) const {
        return slot >= size_ || ChunkOf(slot).states[slot & kMask] == State::Free;
    }
    std::uint32_t Generation(std::uint32_t slot) const { return ChunkOf(slot).generations[slot & kMask]; }

    // Slots made so far, in any state.
    std::size_t Size() const { return size_; }
    std::size_t LiveCount() const { return live_; }
    // Slots that can be taken before the next chunk is made.
    std::size_t Capacity() const { return chunks_.size() * kChunkSize; }

private:
    enum class State : std::uint8_t { Free, Live, Retired };
    static constexpr std::uint32_t kChunkSize = 1u << ChunkBits;
    static constexpr std::uint32_t kMask = kChunkSize - 1;
    // The values of a chunk side by side, and their states and generations apart: a pass over many
    // values (the tween step) reads no bookkeeping between them.
    struct Chunk {
        T values[kChunkSize]{};
        std::uint32_t generations[kChunkSize];
        State states[kChunkSize];
        // Handles start at 1, so that a zeroed handle names nothing.
        Chunk() {
            std::fill(std::begin(generations), std::end(generations), 1u);
            std::fill(std::begin(states), std::end(states), State::Free);
        }
    };

    Chunk& ChunkOf(std::uint32_t slot) const { return *chunks_[slot >> ChunkBits]; }
    // The free list gets room for every slot with each chunk, so that giving a slot back never
    // allocates.
    void AddChunk() {
        chunks_.push_back(std::make_unique<Chunk>());
        free_.reserve(Capacity());
    }

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<std::uint32_t> free_;
    std::uint32_t size_ = 0;
    std::size_t live_ = 0;
};

}  // namespace bw
