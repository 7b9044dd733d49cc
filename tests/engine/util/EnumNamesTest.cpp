/*
 * Checks a constexpr table that maps enum values to strings and back. Known names make the round
 * trip through Name, Find and Parse; for an unknown one Find gives an empty optional, while Parse
 * throws std::invalid_argument with the table's message.
 */
#include "engine/util/EnumNames.hpp"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace bw {
namespace {

enum class Mood { Calm, Alert, Angry };
// The names must stand in enumerator order, because a value serves as the index into them:
// Mood::Alert is 1 and gives "alert".
constexpr EnumNames<Mood, 3> kMoods{{"calm", "alert", "angry"}, "Incorrect Mood"};

TEST(EnumNamesTest, NamesAndValuesMapBothWaysInTableOrder) {
    const Mood all[] = {Mood::Calm, Mood::Alert, Mood::Angry};
    for (const Mood mood : all) {
        const std::string_view name = kMoods.Name(mood);
        EXPECT_EQ(name, kMoods.Names()[static_cast<std::size_t>(mood)]);
        EXPECT_EQ(kMoods.Find(name), mood) << name;
        EXPECT_EQ(kMoods.Parse(name), mood) << name;
    }
    // Evaluated by the compiler, so Name and Find must stay usable in constant expressions.
    static_assert(kMoods.Name(Mood::Angry) == "angry" && kMoods.Find("alert") == Mood::Alert);
}

TEST(EnumNamesTest, OnlyExactNamesAreFoundAndOthersRaiseTheTablesMessage) {
    for (const char* bad : {"Calm", "calm ", "", "alerts", "ang"}) {
        EXPECT_FALSE(kMoods.Find(bad).has_value()) << '"' << bad << '"';
        try {
            kMoods.Parse(bad);
            ADD_FAILURE() << "no error for \"" << bad << '"';
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Incorrect Mood");
        }
    }
    constexpr EnumNames<Mood, 3> plain{{"calm", "alert", "angry"}};
    try {
        plain.Parse("sleepy");
        ADD_FAILURE() << "no error without a message of its own";
    } catch (const std::invalid_argument& e) {
        // The outer parentheses keep the comma between the template arguments from splitting the
        // macro's argument.
        EXPECT_EQ(e.what(), (EnumNames<Mood, 3>::kDefaultMessage));
    }
}

}  // namespace
}  // namespace bw
