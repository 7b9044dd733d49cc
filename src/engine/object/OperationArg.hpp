#pragma once

#include <string>
#include <variant>

namespace bw {

// The optional argument of an operation called by name (delayed calls, animation events, buttons).
using OperationArg = std::variant<std::monostate, bool, int, float, std::string>;

}  // namespace bw
