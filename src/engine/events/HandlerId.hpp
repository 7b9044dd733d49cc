#pragma once

#include <atomic>
#include <cstdint>

namespace bw {

// Names one subscription for later removal. Ids are unique across all events, so an id handed to the
// wrong event removes nothing. The default id names no subscription.
class HandlerId {
public:
    constexpr HandlerId() = default;

    static HandlerId Next() {
        static std::atomic<std::uint64_t> next{1};
        return HandlerId(next.fetch_add(1, std::memory_order_relaxed));
    }

    constexpr std::uint64_t Value() const { return value_; }
    constexpr explicit operator bool() const { return value_ != 0; }
    friend constexpr bool operator==(HandlerId, HandlerId) = default;

private:
    constexpr explicit HandlerId(std::uint64_t value) : value_(value) {}
    std::uint64_t value_ = 0;
};

}  // namespace bw
