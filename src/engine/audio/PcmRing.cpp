/*
 * Passes samples between two threads through two counters and no lock. The counters only grow and
 * are reduced to an index on access, so a full ring and an empty one stay distinct. Each side
 * stores its own counter alone, after its copy.
 */
#include "engine/audio/PcmRing.hpp"

#include <algorithm>
#include <cassert>

namespace bw {

PcmRing::PcmRing(std::size_t capacity) : buffer_(capacity) {
    assert(capacity > 0);
}

std::size_t PcmRing::Available() const {
    return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
}

std::size_t PcmRing::Space() const {
    return buffer_.size() - Available();
}

std::size_t PcmRing::Write(std::span<const std::int16_t> samples) {
    const std::size_t written = written_.load(std::memory_order_relaxed);
    const std::size_t read = read_.load(std::memory_order_acquire);
    const std::size_t count = std::min(samples.size(), buffer_.size() - (written - read));
    // With a capacity of 10, 18 written and 12 read, 4 samples fit: two at indices 8 and 9, two at
    // 0 and 1.
    const std::size_t at = written % buffer_.size();
    const std::size_t first = std::min(count, buffer_.size() - at);
    std::copy_n(samples.begin(), first, buffer_.begin() + static_cast<std::ptrdiff_t>(at));
    std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(first), count - first, buffer_.begin());
    written_.store(written + count, std::memory_order_release);
    return count;
}

std::size_t PcmRing::Read(std::span<std::int16_t> out) {
    const std::size_t read = read_.load(std::memory_order_relaxed);
    const std::size_t written = written_.load(std::memory_order_acquire);
    const std::size_t count = std::min(out.size(), written - read);
    const std::size_t at = read % buffer_.size();
    const std::size_t first = std::min(count, buffer_.size() - at);
    std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(at), first, out.begin());
    std::copy_n(buffer_.begin(), count - first, out.begin() + static_cast<std::ptrdiff_t>(first));
    // Published after the copy; any earlier and the writer could overwrite samples still being
    // read.
    read_.store(read + count, std::memory_order_release);
    return count;
}

}  // namespace bw
