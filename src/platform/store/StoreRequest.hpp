#pragma once

#include <cstdint>
#include <string>

namespace bw {

// One entry of the store's record: a purchase asked for, a purchase ended, or a restore.
struct StoreRequest {
    std::uint64_t sequence = 0;
    double time = 0;      // game time of the current engine, 0 without one
    std::string call;     // "Purchase", "Finished", "Restore"
    std::string product;  // empty for a restore
    std::string result;   // for "Finished": "bought", "cancelled" or "failed"
};

}  // namespace bw
