#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bw {

// Parses the JSON files the game reads from outside (scenes, templates, animators, the character
// catalogue, remote settings). Stricter and cheaper than a plain parse:
// - nesting is limited, because copying, comparing and destroying JSON values recurses;
// - a key given twice in one object is an error, as one of the two values would be silently lost;
// - objects are built in one pass, so a file of many keys or many objects loads in linear time.
class StrictJson {
public:
    static constexpr int kMaxDepth = 64;

    // The message says what is wrong; for syntax errors it starts "parse error at line L, column C".
    class Error : public std::runtime_error {
    public:
        explicit Error(const std::string& what, bool repeatedKey = false)
            : std::runtime_error(what), repeatedKey_(repeatedKey) {}
        // The text is well-formed JSON, but one object gives a key twice.
        bool RepeatedKey() const { return repeatedKey_; }

    private:
        bool repeatedKey_;
    };

    StrictJson() = delete;

    static nlohmann::ordered_json Parse(std::string_view text);
};

}  // namespace bw
