#pragma once

#include <string_view>

namespace bw {

// The name of a type as the compiler spells it, without the engine's namespace ("EnemyControl",
// "GameObject"), for assertion messages. Read at compile time from the function's signature.
template <class T>
constexpr std::string_view TypeName() {
#if defined(__clang__) || defined(__GNUC__)
    std::string_view name = __PRETTY_FUNCTION__;
    const std::size_t start = name.find("T = ") + 4;
    name = name.substr(start, name.find_first_of(";]", start) - start);
#else
    std::string_view name = "T";
#endif
    if (name.substr(0, 4) == "bw::") name.remove_prefix(4);
    return name;
}

}  // namespace bw
