/*
 * Reports on stderr which handle type was read and whether it ever had a target, then aborts, so
 * control never returns to the caller.
 */
#include "engine/object/RefFailure.hpp"

#include <cstdio>
#include <cstdlib>

namespace bw {

void FailDeadRef(std::string_view typeName, bool neverSet) {
    std::fprintf(stderr, "Ref<%.*s> dereferenced %s; where that can happen, test Get() for null first\n",
                 static_cast<int>(typeName.size()), typeName.data(),
                 neverSet ? "without a target" : "after its target was destroyed");
    std::fflush(stderr);
    std::abort();
}

}  // namespace bw
