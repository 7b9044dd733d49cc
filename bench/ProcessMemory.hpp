#pragma once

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

}  // namespace bw::bench
