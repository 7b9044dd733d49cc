/*
 * Reads this process's resident size and heap use, and turns readings taken before and after
 * blocks of 100 restarts into growth counters on a benchmark.
 */
#include "ProcessMemory.hpp"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace bw::bench {

long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    // statm counts in pages, so with 4096-byte pages 500 resident pages give 500 * 4 = 2000 KB; if
    // the file can't be read the result is 0.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long HeapInUseKilobytes() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

long TrimmedResidentKilobytes() {
    ::malloc_trim(0);
    return ResidentKilobytes();
}

void MeasureRestarts(benchmark::State& state, const std::function<void()>& restart) {
    const auto restarts = [&] {
        for (int i = 0; i < 100; ++i) restart();
    };
    restarts();
    const long before = ResidentKilobytes();
    const long heapBefore = HeapInUseKilobytes();
    restarts();
    state.counters["rss_growth_kb"] = static_cast<double>(ResidentKilobytes() - before);
    state.counters["heap_growth_kb"] = static_cast<double>(HeapInUseKilobytes() - heapBefore);
    // This baseline comes after the untrimmed readings, because trimming earlier would change the
    // resident size they compare.
    const long trimmedBefore = TrimmedResidentKilobytes();
    restarts();
    state.counters["trimmed_rss_growth_kb"] = static_cast<double>(TrimmedResidentKilobytes() - trimmedBefore);
}

}  // namespace bw::bench
