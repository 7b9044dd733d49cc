/*
 * Keeps the noted lines in one static list, which a gtest listener empties as each test starts,
 * before the test's fixture is made.
 */
#include "engine/object/Journal.hpp"

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

namespace bw::test {

namespace {

// Made on first use, so it is ready even for a call during static initialisation.
std::vector<std::string>& Store() {
    static std::vector<std::string> lines;
    return lines;
}

class ClearBeforeEachTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*test*/) override { Journal::Clear(); }
};

// The listeners own what they are given.
const bool kClearsBeforeEachTest = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ClearBeforeEachTest);
    // The value does not matter; the lambda runs to add the listener.
    return true;
}();

}  // namespace

void Journal::Note(std::string line) {
    Store().push_back(std::move(line));
}
const std::vector<std::string>& Journal::Lines() {
    return Store();
}
std::vector<std::string> Journal::Take() {
    // Moves the lines out and puts an empty list in their place.
    return std::exchange(Store(), {});
}
void Journal::Clear() {
    Store().clear();
}
int Journal::Count(const std::string& line) {
    return static_cast<int>(std::count(Store().begin(), Store().end(), line));
}

}  // namespace bw::test
