#include "engine/util/StatusSet.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/util/StatusValue.hpp"

namespace bw {
namespace {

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
    const std::vector<std::pair<std::string, bool>> cases = {
        {"idle", true}, {"hide", true}, {"Idle", false}, {"idle ", false}, {"", false}, {"hid", false}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(set.Contains(value), expected) << '"' << value << '"';
}

class StatusValueTest : public testing::Test {
  protected:
    const StatusSet statuses_{{"idle", "walk"}, "Incorrect Player Status"};
};

TEST_F(StatusValueTest, HasNoValueUntilFirstSet) {
    StatusValue status(statuses_);
    EXPECT_FALSE(status.HasValue());
    EXPECT_EQ(status.Get(), "");
    EXPECT_FALSE(status.Is("idle"));

    status.Set("walk");
    EXPECT_TRUE(status.HasValue());
    EXPECT_EQ(status.Get(), "walk");
    EXPECT_TRUE(status.Is("walk"));
    EXPECT_FALSE(status.Is("idle"));
}

TEST_F(StatusValueTest, RejectedSetKeepsTheCurrentValue) {
    StatusValue status(statuses_);
    EXPECT_THROW(status.Set("run"), std::invalid_argument);
    EXPECT_FALSE(status.HasValue());

    status.Set("idle");
    try {
        status.Set("Walk");
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Incorrect Player Status");
    }
    EXPECT_EQ(status.Get(), "idle");
}

TEST_F(StatusValueTest, InitialValueIsValidated) {
    EXPECT_TRUE(StatusValue(statuses_, "walk").Is("walk"));
    EXPECT_THROW(StatusValue(statuses_, "fly"), std::invalid_argument);
}

}  // namespace
}  // namespace bw
