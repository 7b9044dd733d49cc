/*
 * Checks a set of allowed strings. Validate throws std::invalid_argument for a value outside the
 * list, with the message given at construction or a default one, and Contains compares whole
 * strings, case and spaces included.
 */
#include "engine/util/StatusSet.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bw {
namespace {

// Turns the outcome of Validate into text, so that acceptance and rejection are compared alike. An
// exception of another type is not caught here and fails the test.
std::string MessageOf(const StatusSet& set, std::string_view value) {
    try {
        set.Validate(value);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(StatusSetTest, RejectsValuesOutsideTheListWithItsMessage) {
    struct Case {
        StatusSet set;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {StatusSet({"idle", "walk"}, "Incorrect Player Status"), "Incorrect Player Status"},
        {StatusSet({"patrol", "chase"}, "Not Allowed STATUS"), "Not Allowed STATUS"},
        {StatusSet({"active", "done"}), "Value does not fall within the expected range."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageOf(c.set, "bogus"), c.expected);
        EXPECT_EQ(MessageOf(c.set, c.set.Values().front()), "(no error)");
    }
}

TEST(StatusSetTest, ContainsOnlyExactMatches) {
    const StatusSet set({"idle", "walk", "hide"}, "Incorrect Player Status");
    // The rejected values are near misses: another case, a trailing space, no text, and a prefix
    // of "hide".
    const std::vector<std::pair<std::string, bool>> cases = {
        {"idle", true}, {"hide", true}, {"Idle", false}, {"idle ", false}, {"", false}, {"hid", false}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(set.Contains(value), expected) << '"' << value << '"';
}

}  // namespace
}  // namespace bw
