/*
 * Converts colours between floats, bytes and hex text; out-of-range floats are clamped on the way
 * to bytes.
 */
#include "engine/math/Color32.hpp"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {

std::uint8_t ToByte(float channel) {
    // NaN clamps to 0 rather than being undefined in the conversion.
    const float clamped = channel > 0.0f ? std::min(channel, 1.0f) : 0.0f;
    // lround takes halves away from zero: 0.5 gives 127.5 and so 128.
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color32::Color32(const Color& color)
    : r(ToByte(color.r)), g(ToByte(color.g)), b(ToByte(color.b)), a(ToByte(color.a)) {}

Color Color32::ToColor() const {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

std::optional<Color32> Color32::FromHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // Seven characters give three passes and leave alpha at 255; nine give four. For "#FF8000" the
    // pass with i = 2 reads '8' and '0' and stores 8 * 16 + 0 = 128 in bytes[1].
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace bw
