/*
 * Parses a hex colour as bytes first, so each channel is a whole number of 255ths.
 */
#include "engine/math/Color.hpp"

#include "engine/math/Color32.hpp"

namespace bw {

std::optional<Color> Color::FromHex(std::string_view text) {
    const std::optional<Color32> bytes = Color32::FromHex(text);
    if (!bytes) return std::nullopt;
    return bytes->ToColor();
}

}  // namespace bw
