#include "ProcessMemory.hpp"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace bw::bench {

long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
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

}  // namespace bw::bench
