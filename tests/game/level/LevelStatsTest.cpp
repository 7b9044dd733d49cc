/*
 * Checks the fixed table of eighteen levels and the rule that picks the level to play next. The
 * tests write a history of left levels into PlayerStats, ask LevelStats for the next level, and
 * compare the answer with one id or with a whole pool of ids. Where the pick is random, Draw
 * tallies many calls and ExpectUniformOver judges the tally. PlayerStats and Random::Global() are
 * shared state, so the fixture seeds the generator and the table-driven tests that leave levels
 * reset PlayerStats before leaving any.
 */
#include "game/level/LevelStats.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/util/Random.hpp"
#include "game/GameStateTest.hpp"
#include "game/core/Config.hpp"
#include "game/progress/PlayerStats.hpp"

namespace bw {
namespace {

using testing::ElementsAreArray;

class LevelStatsTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        // A fixed seed makes the frequency checks repeatable: the same draws come out in each run,
        // so a tally cannot drift over a bound by chance.
        Random::Global().Seed(20240611);
    }
    void TearDown() override {
        // The generator is global to the process, so the default seed is put back for whatever
        // test runs next.
        Random::Global().Seed(Random::kDefaultSeed);
        GameStateTest::TearDown();
    }

    // Leaves the given levels from their results, in order, as the level director does.
    static void Leave(const std::vector<int>& ids) {
        for (int id : ids) PlayerStats::AddLastPlayedLevel(id);
    }

    // How often each level id comes out of `draws` calls.
    static std::map<int, int> Draw(int currentLvlId, int draws) {
        std::map<int, int> counts;
        // An id that is not drawn gets no entry, which is how ExpectUniformOver notices it. The
        // drawn level is not left here, so the history stays the same from call to call.
        for (int i = 0; i < draws; ++i) ++counts[LevelStats::GetNextLevel(currentLvlId).levelId];
        return counts;
    }

    // Every expected id, and no other, comes out about equally often.
    static void ExpectUniformOver(const std::map<int, int>& counts, const std::vector<int>& expected,
                                  int draws) {
        std::vector<int> ids;
        for (const auto& [id, count] : counts) ids.push_back(id);
        // The comparison is sensitive to order. The map yields its ids ascending, so expected must
        // be ascending too, as IdsFromTo builds it.
        EXPECT_THAT(ids, ElementsAreArray(expected));
        const double mean = static_cast<double>(draws) / static_cast<double>(expected.size());
        for (const auto& [id, count] : counts) {
            // With 4400 draws over 11 ids the mean is 400, so a count must lie strictly between
            // 300 and 500.
            EXPECT_GT(count, 0.75 * mean) << "level " << id;
            EXPECT_LT(count, 1.25 * mean) << "level " << id;
        }
    }

    // Both ends are included, and the order of except does not matter: IdsFromTo(5, 16, {11})
    // gives the 11 ids 5 to 10 and 12 to 16.
    static std::vector<int> IdsFromTo(int first, int last, std::vector<int> except = {}) {
        std::vector<int> ids;
        for (int id = first; id <= last; ++id) {
            if (std::find(except.begin(), except.end(), id) == except.end()) ids.push_back(id);
        }
        return ids;
    }
};

TEST_F(LevelStatsTest, HoldsEighteenChapterOneLevelsOfWhichTheFirstThreeNeverRepeat) {
    ASSERT_EQ(LevelStats::TotalLevelsCount(), 18);
    EXPECT_EQ(LevelStats::GetChapterMaxLevel("c1"), 18);
    // A fatal check, because the loop below indexes the table up to position 17.
    ASSERT_EQ(LevelStats::Levels().size(), 18u);
    for (int id = 1; id <= 18; ++id) {
        SCOPED_TRACE(id);
        const std::string name = "c" + std::to_string(id);
        const Level* byId = LevelStats::GetLevelById(id);
        ASSERT_NE(byId, nullptr);
        // Compares addresses, not contents: the lookup must hand out the table's own entry, and id
        // n must sit at position n - 1.
        EXPECT_EQ(byId, &LevelStats::Levels()[static_cast<std::size_t>(id - 1)]);
        EXPECT_EQ(byId, LevelStats::GetLevelByName(name));
        EXPECT_TRUE(LevelStats::LevelExists(id));
        // The whole struct is compared, with fields not named here at their defaults. Levels 1 to
        // 3 must have canRepeat false, levels 4 to 18 true.
        EXPECT_EQ(*byId, (Level{.chapterId = 1, .levelId = id, .name = name, .canRepeat = id >= 4}));
        EXPECT_FALSE(byId->IsCustom());
    }
}

TEST_F(LevelStatsTest, LookupsMissOutsideTheTable) {
    // Names must match exactly: another case, a trailing space, a path prefix or a number just
    // outside 1 to 18 all miss.
    for (const char* name : {"C10", "c0", "c19", "", "c1 ", "MainMenu", "Scenes/c1"}) {
        EXPECT_EQ(LevelStats::GetLevelByName(name), nullptr) << '"' << name << '"';
    }
    for (int id : {-1, 0, 19}) {
        EXPECT_EQ(LevelStats::GetLevelById(id), nullptr) << id;
        EXPECT_FALSE(LevelStats::LevelExists(id)) << id;
    }
}

TEST_F(LevelStatsTest, AnUnknownChapterKeyFails) {
    EXPECT_THROW(LevelStats::GetChapterMaxLevel("c2"), std::out_of_range);
    EXPECT_THROW(LevelStats::GetChapterMaxLevel("C1"), std::out_of_range);
}

TEST_F(LevelStatsTest, AnUnlistedSceneRunsAsACustomLevel) {
    struct Case {
        const char* scene;
        int expectedId;
    };
    // A scene name that is not in the table still yields a level, which keeps the scene's name and
    // has id 0. C7 shows that case matters here as well.
    for (const Case& c : {Case{"c7", 7}, Case{"c18", 18}, Case{"C7", 0}, Case{"levels/test_room", 0},
                          Case{"MainMenu", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.scene);
        const Level level = LevelStats::GetLevelForScene(c.scene);
        EXPECT_EQ(level.levelId, c.expectedId);
        EXPECT_EQ(level.name, c.scene);
        EXPECT_EQ(level.IsCustom(), c.expectedId == Level::kCustomLevelId);
        if (level.IsCustom()) {
            EXPECT_FALSE(level.canRepeat);
        }
    }
}

TEST_F(LevelStatsTest, CampaignIsFinishedOnceTheLastLevelWasLeft) {
    struct Case {
        std::vector<int> left;
        bool finished;
    };
    // Level 17 alone is not enough, and leaving level 2 after 18 does not undo the finish.
    const Case cases[] = {{{}, false}, {{17}, false}, {{18}, true}, {{18, 2}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.left));
        PlayerStats::ResetForTests();
        Leave(c.left);
        EXPECT_EQ(LevelStats::CampaignFinished(), c.finished);
    }
}

// While the campaign is unfinished the next level follows the one being left, whatever the highest.
TEST_F(LevelStatsTest, AnUnfinishedCampaignGoesToTheLevelAfterTheCurrentOne) {
    struct Case {
        std::vector<int> left;
        int current;
        int expected;
    };
    const Case cases[] = {
        {{}, 0, 1},  // entering from the menu on a first start
        {{1, 2, 3, 4, 5, 6}, 6, 7},
        {{17}, 17, 18},
        {{9}, 2, 3},  // a replayed early level leads on from itself
        {{12}, 12, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "leaving " << c.current);
        PlayerStats::ResetForTests();
        Leave(c.left);
        // A copy of the generator from before the call. If GetNextLevel drew from the global one,
        // the two would be out of step and their next bits would differ.
        const Random before = Random::Global();

        EXPECT_EQ(LevelStats::GetNextLevel(c.current).levelId, c.expected);
        EXPECT_EQ(Random::Global().NextBits(), Random(before).NextBits()) << "no random draw expected";
    }
}

TEST_F(LevelStatsTest, AFinishedCampaignPicksUniformlyAmongRepeatableLevelsNotPlayedRecently) {
    struct Case {
        const char* what;
        std::vector<int> left;
        int current;
        std::vector<int> expected;
    };
    // The pool is levels 4 to 18 minus those left recently. In the first case 4, 11, 17 and 18
    // drop out, so 11 ids remain; the full list removes eight of the fifteen and leaves 4 and 12
    // to 17.
    const Case cases[] = {
        {"the worked example", {11, 4, 17, 18}, 18, IdsFromTo(5, 16, {11})},
        {"leaving an early level", {18, 3}, 3, IdsFromTo(4, 17)},
        {"a full recent list",
         {18, 5, 6, 7, 8, 9, 10, 11},
         11,
         IdsFromTo(4, 18, {5, 6, 7, 8, 9, 10, 11, 18})},
        {"no level after the current one", {18, 3}, 18, IdsFromTo(4, 17)},
    };
    constexpr int kDraws = 4400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerStats::ResetForTests();
        Leave(c.left);
        ExpectUniformOver(Draw(c.current, kDraws), c.expected, kDraws);
    }
}

// An unfinished campaign whose current level is the last one also replays from the pool.
TEST_F(LevelStatsTest, LeavingTheLastLevelBeforeFinishingPicksFromThePool) {
    // Level 18 has not been left, so it is still in the pool although it is the current level. The
    // 14 candidates have a mean of 300 draws.
    Leave({10});
    constexpr int kDraws = 4200;
    ExpectUniformOver(Draw(18, kDraws), IdsFromTo(4, 18, {10}), kDraws);
}

// With a recent-list bound of the whole pool or more, every repeatable level can be recent.
TEST_F(LevelStatsTest, WithEveryRepeatableLevelRecentItPicksAnyOtherThanTheOneBeingLeft) {
    struct Case {
        const char* what;
        int bound;
        std::vector<int> leftBefore;  // then the current level is left
        int current;
        std::vector<int> expected;
    };
    // Each bound is large enough to hold levels 4 to 18 together. In the first case 14 levels and
    // then 18 fill the 15 places exactly; in the last, level 3 is outside the pool, so all 15
    // repeatable levels stay possible.
    const Case cases[] = {
        {"leaving the last level", 15, IdsFromTo(4, 17), 18, IdsFromTo(4, 17)},
        {"leaving a middle level", 20, IdsFromTo(1, 18, {9}), 9, IdsFromTo(4, 18, {9})},
        {"leaving an early level", 16, IdsFromTo(3, 18), 3, IdsFromTo(4, 18)},
    };
    constexpr int kDraws = 4200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerStats::ResetForTests();
        // The bound has to be set before the levels are left, so that the list can grow to the
        // length the case needs.
        Config::SetLastPlayedListLength(c.bound);
        Leave(c.leftBefore);
        Leave({c.current});
        ASSERT_TRUE(LevelStats::CampaignFinished());
        // Confirms the precondition: if one repeatable level were not recent, the ordinary rule
        // would pick it and the fallback would go untested.
        for (int id = 4; id <= 18; ++id) {
            ASSERT_THAT(PlayerStats::LastPlayedLevelsIds(), testing::Contains(id));
        }
        ExpectUniformOver(Draw(c.current, kDraws), c.expected, kDraws);
    }
}

TEST_F(LevelStatsTest, TheSameSeedPicksTheSameLevels) {
    // Finishing the campaign makes the picks random; otherwise the sequence would not depend on
    // the seed.
    Leave({18});
    auto run = [] {
        Random::Global().Seed(7);
        std::vector<int> ids;
        for (int i = 0; i < 50; ++i) ids.push_back(LevelStats::GetNextLevel(18).levelId);
        return ids;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace bw
