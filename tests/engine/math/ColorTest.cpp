/*
 * Checks conversion between float colors, byte colors and hex texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/math/Color.hpp"
#include "engine/math/Color32.hpp"

namespace bw::test {
namespace {

TEST(ColorTest, BytesRoundToNearestAndClampOutOfRangeChannels) {
    // 0.5 * 255 = 127.5 rounds up to 128, and 0.2 * 255 gives 51.
    EXPECT_EQ(Color32(Color(1, 0.5f, 0.2f, 0)), Color32(255, 128, 51, 0));
    // Out-of-range values clamp to 0 or 255, and a NaN channel becomes 0.
    EXPECT_EQ(Color32(Color(-0.5f, 1.5f, NAN, 1)), Color32(0, 255, 0, 255));
    // Every byte survives the trip through floats.
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<std::uint8_t>(v);
        EXPECT_EQ(Color32(Color32(b, b, b, b).ToColor()), Color32(b, b, b, b)) << v;
    }
}

TEST(ColorTest, HexTexts) {
    // Valid texts are a hash sign with six or eight hex digits; without the last pair alpha is
    // 255. "#-12345" has the right length, but a sign is no digit.
    const struct {
        std::string text;
        std::optional<Color32> bytes;
    } cases[] = {
        {"#000000", Color32(0, 0, 0, 255)}, {"#FFaa01", Color32(255, 170, 1, 255)},
        {"#01020304", Color32(1, 2, 3, 4)}, {"#12345", std::nullopt},
        {"123456", std::nullopt},           {"#1234567", std::nullopt},
        {"#12345g", std::nullopt},          {"", std::nullopt},
        {"#-12345", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Color32::FromHex(c.text), c.bytes) << c.text;
        EXPECT_EQ(Color::FromHex(c.text).has_value(), c.bytes.has_value()) << c.text;
    }
}

}  // namespace
}  // namespace bw::test
