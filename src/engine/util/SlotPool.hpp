#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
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
        Entry& e = EntryAt(slot);
        e.state = State::Live;
        ++live_;
        return {slot, e.generation};
    }

    // Makes room for `count` slots in all, so that taking them allocates nothing.
    void Reserve(std::size_t count) {
        while (Capacity() < count) AddChunk();
    }

    // Ends the slot's current use: its handles find nothing from now on. The value stays.
    void Retire(std::uint32_t slot) {
        Entry& e = EntryAt(slot);
        assert(e.state == State::Live);
        e.state = State::Retired;
        ++e.generation;
        --live_;
    }

    // Gives the slot back (retiring it if it is live) and resets its value.
    void Release(std::uint32_t slot) {
        Entry& e = EntryAt(slot);
        assert(e.state != State::Free);
        if (e.state == State::Live) Retire(slot);
        e.value = T();
        e.state = State::Free;
        free_.push_back(slot);
    }

    // The value of a live slot whose generation is `generation`, else null.
    T* Find(std::uint32_t slot, std::uint32_t generation) {
        if (slot >= size_) return nullptr;
        Entry& e = EntryAt(slot);
        return e.state == State::Live && e.generation == generation ? &e.value : nullptr;
    }
    const T* Find(std::uint32_t slot, std::uint32_t generation) const {
        return const_cast<SlotPool*>(this)->Find(slot, generation);
    }

    // The value in a slot that has been taken (live or retired).
    T& operator[](std::uint32_t slot) {
        assert(slot < size_ && EntryAt(slot).state != State::Free);
        return EntryAt(slot).value;
    }
    const T& operator[](std::uint32_t slot) const { return const_cast<SlotPool&>(*this)[slot]; }

    bool IsLive(std::uint32_t slot) const { return slot < size_ && EntryAt(slot).state == State::Live; }
    bool IsFree(std::uint32_t slot) const { return slot >= size_ || EntryAt(slot).state == State::Free; }
    std::uint32_t Generation(std::uint32_t slot) const { return EntryAt(slot).generation; }

    // Slots made so far, in any state.
    std::size_t Size() const { return size_; }
    std::size_t LiveCount() const { return live_; }
    // Slots that can be taken before the next chunk is made.
    std::size_t Capacity() const { return chunks_.size() * kChunkSize; }

private:
    enum class State : std::uint8_t { Free, Live, Retired };
    struct Entry {
        T value{};
        std::uint32_t generation = 1;  // handles start at 1, so a zeroed handle names nothing
        State state = State::Free;
    };
    static constexpr std::uint32_t kChunkSize = 1u << ChunkBits;
    static constexpr std::uint32_t kMask = kChunkSize - 1;

    Entry& EntryAt(std::uint32_t slot) const { return chunks_[slot >> ChunkBits][slot & kMask]; }
    // The free list gets room for every slot with each chunk, so that giving a slot back never
    // allocates.
    void AddChunk() {
        chunks_.push_back(std::make_unique<Entry[]>(kChunkSize));
        free_.reserve(Capacity());
    }

    std::vector<std::unique_ptr<Entry[]>> chunks_;
    std::vector<std::uint32_t> free_;
    std::uint32_t size_ = 0;
    std::size_t live_ = 0;
};

}  // namespace bw
