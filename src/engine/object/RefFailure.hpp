#pragma once

#include <string_view>

namespace bw {

// Stops the program on a `->` or `*` through a Ref whose target is gone (or that never had one),
// naming the handle's type. Code for which a dead target is a legitimate case tests Get() instead.
[[noreturn]] void FailDeadRef(std::string_view typeName, bool neverSet);

}  // namespace bw
