#pragma once

#include <optional>
#include <string_view>

namespace bw {

// A colour as four floats, each 0..1 (alpha 1 is opaque).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    bool operator==(const Color&) const = default;

    // "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); nullopt for anything else.
    static std::optional<Color> FromHex(std::string_view text);
};

}  // namespace bw
