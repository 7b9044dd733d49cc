#pragma once

namespace bw {

// Where frame durations come from: the device clock on the desktop, a manual clock in tests and
// headless runs.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    // Unscaled seconds since the previous frame.
    virtual double NextDelta() = 0;
};

}  // namespace bw
