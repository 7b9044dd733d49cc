/*
 * Reads both clocks at construction and reports the seconds passed since then, without ever
 * stopping or resetting.
 */
#include "app/desktop/CpuStopwatch.hpp"

#include <ctime>

namespace bw {

CpuStopwatch::CpuStopwatch() : cpuStart_(ThreadCpuNow()), wallStart_(WallNow()) {}

double CpuStopwatch::CpuSeconds() const {
    return ThreadCpuNow() - cpuStart_;
}
double CpuStopwatch::WallSeconds() const {
    return WallNow() - wallStart_;
}

double CpuStopwatch::ThreadCpuNow() {
    timespec t{};
    // This clock counts the calling thread only, so CpuSeconds() must run on the thread that built
    // the stopwatch.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double CpuStopwatch::WallNow() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bw
