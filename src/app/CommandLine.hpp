#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "app/Options.hpp"

namespace bw {

// Parses the command line. On --help the result is the help text to print (exit 0); on a bad
// command line it is an error message (exit 2).
class CommandLine {
public:
    struct Exit {
        int code;
        std::string text;
    };
    static constexpr int kMinWindowSide = 100;
    static constexpr int kMaxWindowSide = 8192;

    static std::variant<Options, Exit> Parse(int argc, const char* const* argv);
    // "brindlewick VERSION (BUILD TYPE)", what --version prints.
    static std::string VersionText();
    // "WIDTHxHEIGHT" with each side a whole number in kMinWindowSide..kMaxWindowSide; false (and
    // the sizes untouched) otherwise.
    static bool ParseWindowSize(const std::string& text, int& width, int& height);
    // Decimal digits only, 0 to 2^64-1; false (and the seed untouched) otherwise.
    static bool ParseSeed(const std::string& text, std::uint64_t& seed);
};

}  // namespace bw
