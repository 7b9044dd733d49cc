#pragma once

#include <cstdint>

namespace bw {

enum class FetchStatus { None, Success, Failure, Pending };  // None: no fetch yet
enum class FetchFailureReason { None, Error, Throttled, Invalid };

// The outcome of the last remote-settings fetch. The stand-in keeps no wall clock: the two times are
// whatever the settings file says (0 when it says nothing), passed through for log lines.
struct RemoteFetchInfo {
    FetchStatus status = FetchStatus::None;
    FetchFailureReason reason = FetchFailureReason::None;
    std::int64_t fetchTime = 0;
    std::int64_t throttledEndTime = 0;

    bool operator==(const RemoteFetchInfo&) const = default;
};

}  // namespace bw
