#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace bw {

// A fixed ring of 16-bit samples between one thread that writes (a decoder) and one that reads (the
// sound output): neither waits for the other and neither allocates once it is made.
class PcmRing {
public:
    explicit PcmRing(std::size_t capacity);

    std::size_t Capacity() const { return buffer_.size(); }
    // Samples waiting to be read / room left to write. Each side may trust its own figure: the other
    // side only ever makes it larger.
    std::size_t Available() const;
    std::size_t Space() const;

    // Writer side: copies as much of `samples` as fits; returns how many.
    std::size_t Write(std::span<const std::int16_t> samples);
    // Reader side: copies up to `out.size()` samples out; returns how many.
    std::size_t Read(std::span<std::int16_t> out);

private:
    std::vector<std::int16_t> buffer_;
    // Counts of samples ever written and read; the difference is what waits.
    std::atomic<std::size_t> written_{0};
    std::atomic<std::size_t> read_{0};
};

}  // namespace bw
