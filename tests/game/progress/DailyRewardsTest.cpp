/*
 * Checks the daily rewards against a clock that the tests set by hand: free chests, the kill and
 * ad quests, the five-chest chain and the timed crystals. A test typically writes a claim time
 * into the static DailyRewards fields or claims through its methods, moves LocalClock, and asks
 * for the statuses again. The quests and chests go by calendar date, while the crystals go by
 * elapsed time. Since the record and the clock are both process-wide, each test unloads the record
 * at the start and lets the clock run again at the end. The last tests cover reloading the record
 * from KeyValueStore, including damaged content.
 */
#include "game/progress/DailyRewards.hpp"

#include <variant>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.hpp"
#include "game/GameStateTest.hpp"
#include "game/progress/PlayerStats.hpp"
#include "platform/KeyValueStore.hpp"
#include "platform/LocalClock.hpp"

namespace bw {
namespace {

// A text that does not parse is reported as a failure with the text itself, and the default time
// point lets the calling test carry on instead of reading an empty result.
LocalClock::TimePoint At(const char* text) {
    const auto parsed = LocalClock::Parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(LocalClock::TimePoint{});
}

class DailyRewardsTest : public GameStateTest {
protected:
    // The record is static and may still hold values from the test before, so it is dropped after
    // the base setup; the next access loads it anew.
    void SetUp() override {
        GameStateTest::SetUp();
        DailyRewards::Unload();
    }
    void TearDown() override {
        // StandAt freezes a clock shared by the whole process, so it is released here or later
        // tests would run at this test's moment.
        LocalClock::Follow();
        GameStateTest::TearDown();
    }
    static void Now(const char* text) { LocalClock::StandAt(At(text)); }
    // Collects the statuses of chests 0 to 4 in order, so that one comparison covers the whole
    // chain.
    static std::vector<std::string> Chain() {
        std::vector<std::string> statuses;
        for (int id = 0; id <= 4; ++id) statuses.push_back(DailyRewards::GetStatusDailyQuestById(id));
        return statuses;
    }
};

TEST(LocalClockTest, ParsesOnlyRealLocalMoments) {
    EXPECT_EQ(LocalClock::Format(At("2026-12-24T18:30")), "2026-12-24T18:30:00");
    EXPECT_EQ(LocalClock::Format(At("2028-02-29T00:00:59")), "2028-02-29T00:00:59");
    // Each text has one flaw: no time, a space for the T, 29 February in a common year, month 13,
    // hour 24, minute 60, year zero, a one-digit month, and a sign in the year.
    for (const char* bad :
         {"2026-12-24", "2026-12-24 18:30", "2027-02-29T10:00", "2026-13-01T10:00", "2026-12-24T24:00",
          "2026-12-24T18:60", "0000-01-01T00:00", "2026-1-24T18:30", "+026-12-24T18:30"})
        EXPECT_FALSE(LocalClock::Parse(bad)) << bad;
}

TEST(LocalClockTest, TheNowOptionTakesOneLocalMinute) {
    // The first entry stands for the program name, as in argv, and counts towards the 8 passed to
    // Parse.
    const char* good[] = {"brindlewick", "--headless", "--scene", "MainMenu",
                          "--frames",    "1",          "--now",   "2026-12-24T18:30"};
    auto parsed = CommandLine::Parse(8, good);
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    EXPECT_EQ(std::get<Options>(parsed).now, "2026-12-24T18:30");

    // The text has the right shape, but 30 February does not exist, so Parse has to return an Exit
    // with code 2 in place of Options.
    const char* bad[] = {"brindlewick", "--headless", "--scene", "MainMenu",
                         "--frames",    "1",          "--now",   "2026-02-30T18:30"};
    parsed = CommandLine::Parse(8, bad);
    const auto* exit = std::get_if<CommandLine::Exit>(&parsed);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->code, 2);
    EXPECT_NE(exit->text.find("--now wants"), std::string::npos);
}

TEST_F(DailyRewardsTest, AFirstRunOffersEverythingOnEveryDateIncludingTheFirstOfJanuary) {
    // An unclaimed reward must not be mistaken for one claimed today on any of these dates. The
    // record is reset for each date so that no pass depends on what an earlier one asked.
    for (const char* now : {"2027-01-01T09:00", "2027-01-02T09:00", "2027-03-01T09:00", "2027-07-19T23:59"}) {
        DailyRewards::ResetForTests();
        Now(now);
        EXPECT_TRUE(DailyRewards::CanBattleFreeDailyAds5CrystalsChest()) << now;
        EXPECT_TRUE(DailyRewards::CanShopFreeDailyChest()) << now;
        EXPECT_TRUE(DailyRewards::CanShopFreeDailyAdsChest()) << now;
        EXPECT_EQ(DailyRewards::GetStatusZombieKilledQuest(), "inProgress") << now;
        EXPECT_EQ(DailyRewards::GetStatusWatch5AdsChestQuest(), "inProgress") << now;
        EXPECT_EQ(Chain(), (std::vector<std::string>{"active", "locked", "locked", "locked", "locked"}))
            << now;
    }
}

// A quest claimed at `claim` seen at `now`: claimed today only on the same calendar date, or when
// the claim lies after now (a clock turned back).
TEST_F(DailyRewardsTest, DailyQuestsReopenOnTheNextCalendarDate) {
    // The one flag claimedToday decides the expected result of all four checks in the loop.
    struct Case {
        const char* claim;
        const char* now;
        bool claimedToday;
    };
    const Case cases[] = {
        {"2026-12-24T08:00", "2026-12-24T23:59", true},
        {"2026-12-24T23:59", "2026-12-25T00:00", false},
        {"2026-12-24T10:00", "2027-12-24T10:00", false},  // same day of year, a year later
        {"2026-03-24T10:00", "2026-04-24T10:00", false},  // same day of month
        {"2026-12-31T22:00", "2027-01-01T01:00", false},
        {"2026-12-25T10:00", "2026-12-24T10:00", true},  // clock set back a day
    };
    for (const Case& c : cases) {
        DailyRewards::ResetForTests();
        // The kill quest stands at its target of 100 but the ad quest at 3 of 5. Once the claim is
        // a day old, the first is therefore ready to claim (\"active\") while the second is still
        // \"inProgress\"; on the day of the claim both read \"completed\" whatever their counters
        // say.
        DailyRewards::zombie100killedOpened = At(c.claim);
        DailyRewards::zombiesKilled = 100;
        DailyRewards::watch5AdsChestOpened = At(c.claim);
        DailyRewards::watch5AdsAdsWatched = 3;
        DailyRewards::shopFreeDailyChestLastOpened = At(c.claim);
        DailyRewards::shopFreeDailyAdsChestLastOpened = At(c.claim);
        Now(c.now);
        const std::string what = std::string(c.claim) + " seen " + c.now;
        EXPECT_EQ(DailyRewards::GetStatusZombieKilledQuest(), c.claimedToday ? "completed" : "active")
            << what;
        EXPECT_EQ(DailyRewards::GetStatusWatch5AdsChestQuest(), c.claimedToday ? "completed" : "inProgress")
            << what;
        EXPECT_EQ(DailyRewards::CanShopFreeDailyChest(), !c.claimedToday) << what;
        EXPECT_EQ(DailyRewards::CanShopFreeDailyAdsChest(), !c.claimedToday) << what;
    }
}

TEST_F(DailyRewardsTest, TheChainFollowsCalendarDaysAcrossMonthsAndTheYearEnd) {
    // Here last is the id of the chest claimed most recently, with -1 for none or for a chain just
    // finished, and lastAfter is that id once the statuses have been evaluated.
    struct Case {
        const char* claim;
        int last;
        const char* now;
        std::vector<std::string> chain;
        int lastAfter;
    };
    using V = std::vector<std::string>;
    // One calendar day between claim and now opens the next chest, however few hours that is: 31
    // January with last 2, seen on 1 February, makes chest 3 active. A gap of two days breaks the
    // chain: 30 December to 1 January gives chest 0 active and last -1.
    const Case cases[] = {
        {"2026-12-24T10:00", 1, "2026-12-24T22:00", V{"finished", "finished", "locked", "locked", "locked"},
         1},
        {"2026-12-24T10:00", 1, "2026-12-25T00:01", V{"finished", "finished", "active", "locked", "locked"},
         1},
        {"2026-01-31T10:00", 2, "2026-02-01T10:00", V{"finished", "finished", "finished", "active", "locked"},
         2},
        {"2026-12-31T23:00", 3, "2027-01-01T08:00",
         V{"finished", "finished", "finished", "finished", "active"}, 3},
        // Same day of the month, a month later: a missed day.
        {"2026-03-05T10:00", 2, "2026-04-05T10:00", V{"active", "locked", "locked", "locked", "locked"}, -1},
        {"2026-12-30T10:00", 2, "2027-01-01T10:00", V{"active", "locked", "locked", "locked", "locked"}, -1},
        {"2026-12-24T10:00", 0, "2026-12-26T10:00", V{"active", "locked", "locked", "locked", "locked"}, -1},
        // The fifth chest claimed: nothing more today, the first chest tomorrow.
        {"2026-12-24T10:00", -1, "2026-12-24T20:00", V{"locked", "locked", "locked", "locked", "locked"}, -1},
        {"2026-12-24T10:00", -1, "2026-12-25T10:00", V{"active", "locked", "locked", "locked", "locked"}, -1},
        // Claimed "tomorrow" by a clock turned back: counts as today.
        {"2026-12-25T10:00", 2, "2026-12-24T10:00", V{"finished", "finished", "finished", "locked", "locked"},
         2},
    };
    for (const Case& c : cases) {
        DailyRewards::ResetForTests();
        DailyRewards::daily5DaysChestOpened = At(c.claim);
        DailyRewards::daily5DaysChestLasNumChestOpened = c.last;
        Now(c.now);
        const std::string what = std::string(c.claim) + " #" + std::to_string(c.last) + " seen " + c.now;
        EXPECT_EQ(Chain(), c.chain) << what;
        // Asked after the statuses, so this is the id left once the chain has been evaluated; a
        // broken chain has to report -1 here, not the old id.
        EXPECT_EQ(DailyRewards::GetStatusDailyQuestLastCompletedId(), c.lastAfter) << what;
    }
}

TEST_F(DailyRewardsTest, TheCrystalsComeBackStrictlyAfterFourHours) {
    // Four hours after 22:00 is exactly 02:00 on the next day, and that moment still counts as
    // closed; one second more opens it. The span crosses the year end, so comparing only the time
    // of day or the day of the year would fail.
    Now("2026-12-31T22:00");
    DailyRewards::FinishBattleFreeDailyAds5Crystals();
    Now("2027-01-01T02:00");
    EXPECT_FALSE(DailyRewards::CanBattleFreeDailyAds5CrystalsChest());
    Now("2027-01-01T02:00:01");
    EXPECT_TRUE(DailyRewards::CanBattleFreeDailyAds5CrystalsChest());
    // A clock turned back does not free them.
    Now("2026-12-31T12:00");
    // The claim now lies ten hours in the future, so the elapsed time is negative and cannot
    // exceed four hours.
    EXPECT_FALSE(DailyRewards::CanBattleFreeDailyAds5CrystalsChest());
}

TEST_F(DailyRewardsTest, CountersStopAtTheirTargetsAndKillsCountOnlyInProgress) {
    Now("2026-12-24T10:00");
    // Thirty kills more than the target show that the counter stops at 100 and does not run on.
    for (int i = 0; i < 130; ++i) DailyRewards::MonsterKilled();
    EXPECT_EQ(DailyRewards::GetZombies100KilledQuestKilledValue(), 100);
    // The quest's own trigger has to respect the same limit as MonsterKilled.
    for (int i = 0; i < 3; ++i) DailyRewards::ZombieKilledQuestTriggerPlus();
    EXPECT_EQ(DailyRewards::zombiesKilled, 100);
    // Seven ads are counted as five, and reaching five turns the quest \"active\", which means
    // ready to claim.
    for (int i = 0; i < 7; ++i) DailyRewards::Watch5AdsChestTriggerPlus();
    EXPECT_EQ(DailyRewards::GetWatch5AdsChestValue(), 5);
    EXPECT_EQ(DailyRewards::GetStatusWatch5AdsChestQuest(), "active");

    // An odd starting balance makes the reward visible as a sum: 7 + 20 = 27.
    PlayerStats::SetCoins(7);
    DailyRewards::FinishQuestZombiesKilled100();
    EXPECT_EQ(PlayerStats::Coins(), 27);
    EXPECT_EQ(DailyRewards::GetStatusZombieKilledQuest(), "completed");
    DailyRewards::MonsterKilled();  // claimed today: no counting
    // Claiming has put the counter back to 0, and the kill after it is ignored because the quest
    // is completed for today.
    EXPECT_EQ(DailyRewards::zombiesKilled, 0);
    DailyRewards::FinishQuestWatch5AdsQuest();
    // Claiming the ad quest adds no coins here, so the balance stays at 27.
    EXPECT_EQ(PlayerStats::Coins(), 27);
    EXPECT_EQ(DailyRewards::GetStatusWatch5AdsChestQuest(), "completed");

    // Midnight alone reopens both quests, and their counters stand at zero, so yesterday's five
    // ads cannot make the chest claimable a second time.
    Now("2026-12-25T00:00");
    EXPECT_EQ(DailyRewards::GetStatusZombieKilledQuest(), "inProgress");
    EXPECT_EQ(DailyRewards::zombiesKilled, 0);
    EXPECT_EQ(DailyRewards::GetStatusWatch5AdsChestQuest(), "inProgress");
    EXPECT_EQ(DailyRewards::watch5AdsAdsWatched, 0);
}

TEST_F(DailyRewardsTest, ClaimsAndCountersSurviveARestartOfTheProcess) {
    Now("2026-12-24T10:00");
    // No save is called after these steps, so each of the changes has to reach the store by itself
    // to be found again below.
    DailyRewards::CompleteDailyQuestById(0);
    DailyRewards::FinishBattleFreeDailyAds5Crystals();
    for (int i = 0; i < 4; ++i) DailyRewards::MonsterKilled();
    DailyRewards::Watch5AdsChestTriggerPlus();
    DailyRewards::UpdateShopFreeDailyChestUsed();

    // A new process: the record comes back from the store, not from the defaults.
    DailyRewards::ResetForTests();
    // The reset puts defaults in memory and the unload then drops them, so the values checked next
    // can come only from the store.
    DailyRewards::Unload();
    Now("2026-12-24T12:00");
    EXPECT_FALSE(DailyRewards::CanBattleFreeDailyAds5CrystalsChest());
    EXPECT_FALSE(DailyRewards::CanShopFreeDailyChest());
    EXPECT_TRUE(DailyRewards::CanShopFreeDailyAdsChest());
    EXPECT_EQ(DailyRewards::GetZombies100KilledQuestKilledValue(), 4);
    EXPECT_EQ(DailyRewards::GetWatch5AdsChestValue(), 1);
    EXPECT_EQ(Chain(), (std::vector<std::string>{"finished", "locked", "locked", "locked", "locked"}));
    // Chest 0 was claimed the day before, so the reloaded claim date has to open chest 1 as well
    // as keep chest 0 finished.
    Now("2026-12-25T09:00");
    EXPECT_EQ(Chain(), (std::vector<std::string>{"finished", "active", "locked", "locked", "locked"}));
    DailyRewards::CompleteDailyQuestById(1);
    // A second unload checks that the claim just made was stored with its chest id and its time.
    DailyRewards::Unload();
    EXPECT_EQ(DailyRewards::GetStatusDailyQuestLastCompletedId(), 1);
    EXPECT_EQ(LocalClock::Format(DailyRewards::daily5DaysChestOpened), "2026-12-25T09:00:00");
}

TEST_F(DailyRewardsTest, ADamagedStoredRecordStartsOverWithoutKeepingHalfOfIt) {
    Now("2026-12-24T10:00");
    // The records are damaged in different ways: text that is not JSON, an array where an object
    // belongs, an object with fields missing, and one with every field but a kill count of 300,
    // above the target of 100.
    for (const char* bad :
         {"not json", "[]", R"({"shopFreeDailyChestLastOpened":"2026-12-24T09:00:00","zombiesKilled":3})",
          R"({"shopFreeDailyChestLastOpened":"2026-12-24T09:00:00",
                                "shopFreeDailyAdsChestLastOpened":"0001-01-01T00:00:00",
                                "battleFreeDailyAds5CrystalsOpened":"0001-01-01T00:00:00",
                                "zombie100killedOpened":"0001-01-01T00:00:00","zombiesKilled":300,
                                "watch5AdsChestOpened":"0001-01-01T00:00:00","watch5AdsAdsWatched":0,
                                "daily5DaysChestOpened":"0001-01-01T00:00:00",
                                "daily5DaysChestLasNumChestOpened":0})"}) {
        ASSERT_TRUE(KeyValueStore::Default().SetString(DailyRewards::kStoreKey, bad));
        DailyRewards::Unload();
        // The last two records hold a chest claim from an hour before now. Had that field been
        // kept while the rest was refused, the chest would be closed, so an open chest and zero
        // kills show that the whole record was dropped.
        EXPECT_TRUE(DailyRewards::CanShopFreeDailyChest()) << bad;
        EXPECT_EQ(DailyRewards::GetZombies100KilledQuestKilledValue(), 0) << bad;
    }
}

}  // namespace
}  // namespace bw
