/*
 * Checks that SafePrefs notices entries changed outside it. A number is stored twice under digests
 * of its key: once XORed with a salt, and once as a check value computed by Mix. Reading compares
 * the two, and on a mismatch the key counts as absent and the caller's fallback is returned. Each
 * test works on its own in-memory store and edits the entries directly.
 */
#include "game/services/SafePrefs.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/KeyValueStore.hpp"

namespace bw {
namespace {

// SHA-256 of "result_gdpr" and of "_result_gdpr", worked out independently.
constexpr const char* kResultGdpr = "EDD3C3AC9D2696031CBF5B70D8DC81F46028F9C05461AFD22AB970049EDC6D1D";
constexpr const char* kResultGdprCheck = "59A2C9E488E070AD7F51B031F1BE1D25EC27D4820D343FED033D9E0C39986092";

class SafePrefsTest : public ::testing::Test {
protected:
    void SetUp() override { KeyValueStore::SetDefault(KeyValueStore::InMemory()); }
    void TearDown() override { KeyValueStore::SetDefault(KeyValueStore::InMemory()); }
    static KeyValueStore& Store() { return KeyValueStore::Default(); }
};

TEST_F(SafePrefsTest, StoresTheSaltedValueAndItsMixUnderDigestKeys) {
    SafePrefs::SetInt("result_gdpr", 1);
    EXPECT_EQ(SafePrefs::StoreKey("result_gdpr"), kResultGdpr);
    EXPECT_EQ(SafePrefs::CheckKey("result_gdpr"), kResultGdprCheck);
    // The keys are expected in text order, so the check key, starting with 5, comes before the
    // value key, starting with E.
    std::vector<std::string> expectedKeys = {kResultGdprCheck, kResultGdpr};
    EXPECT_EQ(Store().Keys(), expectedKeys) << "two integer entries and nothing else";
    EXPECT_EQ(Store().FindInt(kResultGdpr), 1 ^ SafePrefs::kSalt);
    EXPECT_EQ(Store().FindInt(kResultGdprCheck), SafePrefs::Mix(1));
    EXPECT_TRUE(SafePrefs::HasKey("result_gdpr"));
    EXPECT_EQ(SafePrefs::GetInt("result_gdpr", 5), 1);
}

// The reference values hold for one multiplier only, so a build with another skips them. The
// lowest 32-bit number is written as -2147483647 - 1 because 2147483648 does not fit an int. Both
// 0 and -1 mix to 0.
TEST_F(SafePrefsTest, TheMixWrapsAndShiftsOnSignedThirtyTwoBits) {
    EXPECT_EQ(SafePrefs::Mix(0), 0);
    if (SafePrefs::kMultiplier != 0x45d9f3bu)
        GTEST_SKIP() << "reference values are for the default multiplier";
    struct Case {
        std::int32_t in, out;
    };
    for (const Case c :
         {Case{1, 824515495}, Case{123456789, 1952335732}, Case{-2147483647 - 1, 367071607}, Case{-1, 0}}) {
        EXPECT_EQ(SafePrefs::Mix(c.in), c.out) << c.in;
    }
}

TEST_F(SafePrefsTest, HandEditedEntriesReadAsAbsent) {
    struct Case {
        const char* what;
        void (*edit)(KeyValueStore&);
    };
    // The first row writes a correctly salted 0, but the check entry still holds Mix(1), while
    // Mix(0) is 0, so the pair does not match.
    const Case cases[] = {
        {"value flipped to 0 without its check",
         [](KeyValueStore& s) { s.SetInt(SafePrefs::StoreKey("result_gdpr_sdk"), 0 ^ SafePrefs::kSalt); }},
        {"check entry changed",
         [](KeyValueStore& s) { s.SetInt(SafePrefs::CheckKey("result_gdpr_sdk"), SafePrefs::Mix(1) + 1); }},
        {"check entry removed",
         [](KeyValueStore& s) { s.DeleteKey(SafePrefs::CheckKey("result_gdpr_sdk")); }},
        {"value stored as text",
         [](KeyValueStore& s) { s.SetString(SafePrefs::StoreKey("result_gdpr_sdk"), "1"); }},
        {"value removed", [](KeyValueStore& s) { s.DeleteKey(SafePrefs::StoreKey("result_gdpr_sdk")); }},
    };
    for (const Case& c : cases) {
        KeyValueStore::SetDefault(KeyValueStore::InMemory());
        SafePrefs::SetInt("result_gdpr_sdk", 1);
        c.edit(Store());
        EXPECT_EQ(SafePrefs::GetInt("result_gdpr_sdk"), 0) << c.what;
        // The second fallback tells absence apart from a stored 0: an accepted 0 would come back
        // as 0 here, not as 9.
        EXPECT_EQ(SafePrefs::GetInt("result_gdpr_sdk", 9), 9) << c.what;
        EXPECT_FALSE(SafePrefs::HasKey("result_gdpr_sdk")) << c.what;
    }
}

// Mix(0) is 0, so a zero is accepted even when its check entry is gone, and the fallback 7 is not
// used. A stored 1 without its check entry reads as absent, as the test above shows.
TEST_F(SafePrefsTest, AZeroReadsBackWithoutItsCheckEntry) {
    SafePrefs::SetInt("k", 0);
    Store().DeleteKey(SafePrefs::CheckKey("k"));
    EXPECT_EQ(SafePrefs::GetInt("k", 7), 0);
    EXPECT_TRUE(SafePrefs::HasKey("k"));
}

// The digest covers the key exactly as spelled, so another casing leads to different entries and
// finds nothing.
TEST_F(SafePrefsTest, KeysAreCaseSensitive) {
    SafePrefs::SetInt("result_gdpr", 1);
    EXPECT_NE(SafePrefs::StoreKey("Result_GDPR"), SafePrefs::StoreKey("result_gdpr"));
    EXPECT_FALSE(SafePrefs::HasKey("Result_GDPR"));
    EXPECT_EQ(SafePrefs::GetInt("RESULT_GDPR", -3), -3);
}

// Two entries must remain of the four written; a check entry left behind for "a" would make three.
// Floats are compared exactly, not with a tolerance, because their bits are stored and no rounding
// may occur. The negative one covers a set sign bit.
TEST_F(SafePrefsTest, DeleteKeyRemovesBothEntriesAndFloatsKeepTheirBits) {
    SafePrefs::SetInt("a", 42);
    SafePrefs::SetFloat("volume", 0.3f);
    SafePrefs::DeleteKey("a");
    EXPECT_FALSE(SafePrefs::HasKey("a"));
    EXPECT_EQ(Store().Keys().size(), 2u) << "only the float's two entries are left";
    EXPECT_EQ(SafePrefs::GetFloat("volume"), 0.3f);
    EXPECT_EQ(SafePrefs::GetFloat("missing", 1.5f), 1.5f);
    SafePrefs::SetFloat("negative", -2.75f);
    EXPECT_EQ(SafePrefs::GetFloat("negative"), -2.75f);
}

}  // namespace
}  // namespace bw
