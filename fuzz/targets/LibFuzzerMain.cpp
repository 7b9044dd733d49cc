// The libFuzzer entry of one target, named when the target is built (BW_FUZZ_TARGET_NAME).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzTargets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto run = [] {
        for (const bw::fuzz::FuzzTarget& target : bw::fuzz::AllTargets())
            if (target.name == BW_FUZZ_TARGET_NAME) return target.run;
        std::abort();
    }();
    return run(data, size);
}
