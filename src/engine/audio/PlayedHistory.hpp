#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

#include "engine/audio/PlayedSound.hpp"

namespace bw {

// The latest `capacity` sounds played, oldest first. Its storage is taken whole when it is made and
// then reused, sound over sound, so that recording costs no allocation however long a run goes.
class PlayedHistory {
public:
    explicit PlayedHistory(std::size_t capacity) : capacity_(capacity) { slots_.reserve(capacity); }

    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    std::size_t capacity() const { return capacity_; }

    const PlayedSound& operator[](std::size_t i) const {
        assert(i < slots_.size());
        return slots_[(oldest_ + i) % slots_.size()];
    }
    const PlayedSound& front() const { return (*this)[0]; }
    const PlayedSound& back() const { return (*this)[slots_.size() - 1]; }

    class Iterator {
    public:
        Iterator(const PlayedHistory& history, std::size_t i) : history_(&history), i_(i) {}
        const PlayedSound& operator*() const { return (*history_)[i_]; }
        const PlayedSound* operator->() const { return &(*history_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const Iterator& o) const { return i_ == o.i_; }

    private:
        const PlayedHistory* history_;
        std::size_t i_;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, slots_.size()}; }

    // Past the capacity, the oldest sound gives its place (and its strings' storage) to the newest.
    void push_back(const PlayedSound& sound) {
        if (capacity_ == 0) return;
        if (slots_.size() < capacity_) {
            slots_.push_back(sound);
            return;
        }
        slots_[oldest_] = sound;
        oldest_ = (oldest_ + 1) % capacity_;
    }
    void clear() {
        slots_.clear();
        oldest_ = 0;
    }

private:
    std::vector<PlayedSound> slots_;
    std::size_t capacity_;
    std::size_t oldest_ = 0;
};

}  // namespace bw
