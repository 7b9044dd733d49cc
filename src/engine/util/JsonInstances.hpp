#pragma once

#include <string>

#include <nlohmann/json.hpp>

// The JSON types' code is built once, in JsonInstances.cpp, instead of again in every source that reads
// or writes JSON: in the Debug builds that was a large part of the compile time of most sources. Only
// the precompiled header includes this file; a source built without it compiles the code itself.
#define BW_JSON_INSTANCES(kind)                                                                \
    kind template class nlohmann::basic_json<>;                                                \
    kind template class nlohmann::basic_json<nlohmann::ordered_map>;                           \
    kind template class nlohmann::detail::serializer<nlohmann::json>;                          \
    kind template class nlohmann::detail::serializer<nlohmann::ordered_json>;                  \
    kind template class nlohmann::detail::parser<nlohmann::json, bw::JsonStringInput>;         \
    kind template class nlohmann::detail::parser<nlohmann::ordered_json, bw::JsonStringInput>; \
    kind template class nlohmann::detail::parser<nlohmann::json, bw::JsonCharsInput>;          \
    kind template class nlohmann::detail::parser<nlohmann::ordered_json, bw::JsonCharsInput>;  \
    kind template class nlohmann::detail::lexer<nlohmann::json, bw::JsonStringInput>;          \
    kind template class nlohmann::detail::lexer<nlohmann::ordered_json, bw::JsonStringInput>;  \
    kind template class nlohmann::detail::lexer<nlohmann::json, bw::JsonCharsInput>;           \
    kind template class nlohmann::detail::lexer<nlohmann::ordered_json, bw::JsonCharsInput>;

namespace bw {

// What json::parse reads from: a std::string, and a NUL-terminated or sized run of chars.
using JsonStringInput = nlohmann::detail::iterator_input_adapter<std::string::const_iterator>;
using JsonCharsInput = nlohmann::detail::iterator_input_adapter<const char*>;

}  // namespace bw

BW_JSON_INSTANCES(extern)
