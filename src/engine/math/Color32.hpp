#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math/Color.hpp"

namespace bw {

// A colour as four bytes, each 0..255.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    // Channels are clamped to 0..1 and rounded to the nearest byte.
    explicit Color32(const Color& color);

    Color ToColor() const;
    bool operator==(const Color32&) const = default;

    // "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); nullopt for anything else.
    static std::optional<Color32> FromHex(std::string_view text);
};

}  // namespace bw
