#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/TriggerOverlaps.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A touching pair as the world reports it: two collider handles and whether each is a trigger.
struct Touch {
    std::uint64_t x;
    std::uint64_t y;
    bool xTrigger = true;
    bool yTrigger = false;
};

// "a-b" for each pair, first-hearing side marked with a star.
std::vector<std::string> Names(const std::vector<TriggerOverlaps::Pair>& pairs) {
    std::vector<std::string> out;
    for (const auto& p : pairs)
        out.push_back(std::to_string(p.a) + (p.firstKey == p.a ? "*" : "") + "-" + std::to_string(p.b) +
                      (p.firstKey == p.b ? "*" : ""));
    return out;
}

class TriggerOverlapsTest : public ::testing::Test {
protected:
    void Step(const std::vector<Touch>& touches) {
        overlaps.BeginStep();
        for (const Touch& t : touches) overlaps.Add(t.x, {}, t.xTrigger, t.y, {}, t.yTrigger);
        overlaps.Compare();
    }
    // What the world does as it delivers the enters: both sides hear.
    void HearEnters() {
        for (const auto& pair : overlaps.Enters()) {
            TriggerOverlaps::Pair* live = overlaps.Find(pair);
            ASSERT_NE(live, nullptr);
            live->firstHeard = live->secondHeard = true;
        }
    }

    TriggerOverlaps overlaps;
};

TEST_F(TriggerOverlapsTest, APairEntersStaysAndExitsOnce) {
    Step({{1, 2}});
    EXPECT_THAT(Names(overlaps.Enters()), ElementsAre("1*-2"));
    EXPECT_THAT(overlaps.Stays(), IsEmpty());
    HearEnters();

    Step({{1, 2}});
    EXPECT_THAT(overlaps.Enters(), IsEmpty());
    EXPECT_THAT(Names(overlaps.Stays()), ElementsAre("1*-2"));

    Step({});
    EXPECT_THAT(Names(overlaps.Exits()), ElementsAre("1*-2"));
    EXPECT_THAT(overlaps.Stays(), IsEmpty());

    Step({});
    EXPECT_THAT(overlaps.Exits(), IsEmpty());
}

TEST_F(TriggerOverlapsTest, AnEnterNobodyHeardIsSentAgainAndEndsWithoutAnExit) {
    Step({{1, 2}});
    Step({{1, 2}});
    EXPECT_THAT(Names(overlaps.Enters()), ElementsAre("1*-2"));
    EXPECT_THAT(overlaps.Stays(), IsEmpty());
    Step({});
    EXPECT_THAT(overlaps.Exits(), IsEmpty());
}

TEST_F(TriggerOverlapsTest, PairsAreSortedAndCountedOnceWhateverTheOrderTheyAreFoundIn) {
    // Several contact points, either way round, and an object touching itself.
    Step({{9, 4}, {4, 9, false, true}, {7, 7}, {2, 5}, {9, 4}});
    EXPECT_THAT(Names(overlaps.Enters()), ElementsAre("2*-5", "4-9*"));
}

TEST_F(TriggerOverlapsTest, TheTriggersSideHearsFirstAndBetweenEqualsTheLowerHandle) {
    Step({{8, 3, true, false}, {10, 20, false, true}, {30, 40, true, true}, {50, 60, false, false}});
    EXPECT_THAT(Names(overlaps.Enters()), ElementsAre("3-8*", "10-20*", "30*-40", "50*-60"));
}

TEST_F(TriggerOverlapsTest, ASwitchOfTriggerSidesKeepsWhatEachSideHeard) {
    Step({{3, 5, false, true}});  // 5 is the trigger and hears first
    TriggerOverlaps::Pair* live = overlaps.Find(overlaps.Enters().at(0));
    ASSERT_NE(live, nullptr);
    live->firstHeard = true;  // only 5 heard the enter

    Step({{3, 5, true, false}});  // now 3 is the trigger
    ASSERT_THAT(Names(overlaps.Stays()), ElementsAre("3*-5"));
    EXPECT_FALSE(overlaps.Stays()[0].firstHeard);
    EXPECT_TRUE(overlaps.Stays()[0].secondHeard);
}

TEST_F(TriggerOverlapsTest, RemovingAColliderEndsItsPairsAtOnceAndOnlyTheHeardOnesReport) {
    Step({{1, 2}, {1, 3}, {4, 5}});
    TriggerOverlaps::Pair* heard = overlaps.Find(overlaps.Enters().at(0));  // 1-2
    ASSERT_NE(heard, nullptr);
    heard->secondHeard = true;
    const TriggerOverlaps::Pair key13 = overlaps.Enters().at(1);

    std::vector<TriggerOverlaps::Pair> ended{key13};  // stale contents are dropped
    overlaps.Remove(1, ended);
    EXPECT_THAT(Names(ended), ElementsAre("1*-2"));
    EXPECT_EQ(overlaps.Find(key13), nullptr);
    EXPECT_NE(overlaps.Find(overlaps.Enters().at(2)), nullptr);

    // Gone from the live pairs, they do not exit a second time.
    Step({{4, 5}});
    EXPECT_THAT(overlaps.Exits(), IsEmpty());
}

}  // namespace
}  // namespace bw::test
