#pragma once

#include <functional>

#include <benchmark/benchmark.h>

namespace bw::bench {

// Resident size of this process, from /proc/self/statm.
long ResidentKilobytes();
// Heap bytes the allocator has handed out and not had back (all arenas, mapped blocks included):
// a growth here is memory the program still holds; a growth of the resident size alone is the
// allocator's or a library's own.
long HeapInUseKilobytes();
// Resident size once the allocator has handed its free pages back to the system (malloc_trim):
// what is left of a growth here is held by the program or outside the allocator (a driver's own
// mappings).
long TrimmedResidentKilobytes();

// Runs `restart` 100 times to fill what is kept at a bounded size (pools, caches, the allocator's
// free lists), then reports on `state` the growth over 100 more of the resident size
// (`rss_growth_kb`) and of the heap in use (`heap_growth_kb`), and over 100 after those of the
// resident size read right after handing the free pages back (`trimmed_rss_growth_kb`).
void MeasureRestarts(benchmark::State& state, const std::function<void()>& restart);

}  // namespace bw::bench
