#pragma once

namespace bw {

// Measures a stretch of work on the calling thread: its CPU time (what the thread itself spent,
// not time waiting for the GPU driver's threads) and the wall time.
class CpuStopwatch {
public:
    CpuStopwatch();
    double CpuSeconds() const;
    double WallSeconds() const;

private:
    static double ThreadCpuNow();
    static double WallNow();
    double cpuStart_;
    double wallStart_;
};

}  // namespace bw
