/*
 * Checks the pure functions in Helpers: the launch velocity for a thrown body, the shortening of
 * large numbers, and Base64 in both directions. The velocity is tested twice, against numbers
 * worked out by hand and by flying the result to see where it lands. The Base64 tests pair known
 * texts with round trips and with malformed input, which has to throw Base64FormatError.
 */
#include "game/progress/Helpers.hpp"

#include <string>

#include <gtest/gtest.h>

#include "game/progress/Base64FormatError.hpp"

namespace bw {
namespace {

constexpr glm::vec3 kGravity{0, -9.81f, 0};

// Where a body launched with `v` from `origin` is after `t` seconds of free fall.
glm::vec3 Fly(const glm::vec3& origin, const glm::vec3& v, float t) {
    return origin + v * t + 0.5f * kGravity * t * t;
}

TEST(HelpersTest, CalculateVelocityLandsOnTheTargetAfterTheFlightTime) {
    struct Case {
        glm::vec3 origin, target;
        float time;
        glm::vec3 expected;
    };
    // Sideways speed is distance over time, and upward speed is height over time plus half of
    // gravity times time. The third case gives -1.5 / 1.2 = -1.25 for x and -3 / 1.2 + 0.5 * 9.81
    // * 1.2 = -2.5 + 5.886 for y.
    const Case cases[] = {
        {{0, 0, 0}, {4, 0, 3}, 1.0f, {4, 4.905f, 3}},
        // Straight above: no sideways speed.
        {{1, 0, 1}, {1, 5, 1}, 1.0f, {0, 9.905f, 0}},
        // Thrown down from a height over 1.2 s, as the drop objects are.
        {{2, 3, -1}, {0.5f, 0, 0.2f}, 1.2f, {-1.25f, -2.5f + 5.886f, 1.0f}},
    };
    for (const Case& c : cases) {
        const glm::vec3 v = Helpers::CalculateVelocity(c.target, c.origin, c.time, kGravity);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
        const glm::vec3 landed = Fly(c.origin, v, c.time);
        EXPECT_NEAR(landed.x, c.target.x, 1e-4f);
        EXPECT_NEAR(landed.y, c.target.y, 1e-4f);
        EXPECT_NEAR(landed.z, c.target.z, 1e-4f);
    }
}

TEST(HelpersTest, CalculateVelocityUsesOnlyTheSizeOfTheVerticalGravity) {
    const glm::vec3 down = Helpers::CalculateVelocity({4, 0, 3}, {0, 0, 0}, 1.0f, {0, -9.81f, 0});
    // The sideways parts 7 and 2 and the flipped sign of 9.81 must make no difference.
    const glm::vec3 odd = Helpers::CalculateVelocity({4, 0, 3}, {0, 0, 0}, 1.0f, {7, 9.81f, 2});
    EXPECT_FLOAT_EQ(odd.x, down.x);
    EXPECT_FLOAT_EQ(odd.y, down.y);
    EXPECT_FLOAT_EQ(odd.z, down.z);
}

TEST(HelpersTest, KFormatDigitShortensFromOneHundredThousand) {
    // Thousands are cut off, not rounded, so 100999 gives 100k. Negative values stay in full
    // whatever their size, and there is no unit above k.
    const std::pair<int, std::string> cases[] = {
        {0, "0"},         {-5, "-5"},       {-250000, "-250000"}, {300, "300"},
        {99999, "99999"}, {100000, "100k"}, {100999, "100k"},     {101000, "101k"},
        {123456, "123k"}, {250000, "250k"}, {2500000, "2500k"},   {2147483647, "2147483k"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Helpers::KFormatDigit(value), text) << value;
}

TEST(HelpersTest, Base64EncodesKnownTextsWithPadding) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"abcd", "YWJjZA=="},
        // UTF-8 bytes: é is C3 A9.
        {"\xC3\xA9", "w6k="},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Helpers::Base64Encode(plain), encoded);
        EXPECT_EQ(Helpers::Base64Decode(encoded), plain);
    }
    // Long input stays on one line.
    const std::string long64 = Helpers::Base64Encode(std::string(100, 'x'));
    // 100 bytes make 33 groups of three and one byte over, so 34 groups of four characters: 136.
    EXPECT_EQ(long64.size(), 136u);
    EXPECT_EQ(long64.find('\n'), std::string::npos);
}

TEST(HelpersTest, Base64RoundTripsNonAsciiAndBinaryText) {
    // The euro literal is split before the 5 because a hex escape would take that digit in. The
    // text with a nul needs its length of 10, or the string would end at the nul.
    const std::string texts[] = {
        "Brindlewick",
        "Zo\xC3\xAB's \xE2\x82\xAC"
        "5 caf\xC3\xA9",                              // accents and the euro sign
        "\xE6\x80\xAA\xE7\x9B\x97 \xF0\x9F\x92\xB0",  // CJK and an emoji (four bytes)
        std::string("nul\0inside", 10),
        R"({"gold":300,"purchasedHeroesIds":[0,2]})",
    };
    for (const std::string& text : texts) EXPECT_EQ(Helpers::Base64Decode(Helpers::Base64Encode(text)), text);
}

TEST(HelpersTest, Base64DecodeRefusesWhatIsNotStandardPaddedBase64) {
    // Covers missing, misplaced and surplus padding, whitespace, the URL-safe characters - and _,
    // and data after the padding.
    const char* bad[] = {"YWJ",   "YW=j", "Y===", "====",    "YWJj\n",
                         " YWJj", "YWJ-", "YW_j", "YWJjZA=", "YQ==YQ=="};
    for (const char* text : bad) EXPECT_THROW(Helpers::Base64Decode(text), Base64FormatError) << text;
}

}  // namespace
}  // namespace bw
