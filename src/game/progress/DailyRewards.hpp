#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/util/EnumNames.hpp"
#include "platform/LocalClock.hpp"

namespace bw {

// The state of a daily quest and of a chest of the chain. Code compares these; the names are what
// the record's readers (the popup's tests, traces) see through the GetStatus operations.
enum class QuestStatus { InProgress, Active, Completed };
inline constexpr EnumNames<QuestStatus, 3> kQuestStatusNames{{"inProgress", "active", "completed"}};
enum class ChestStatus { Finished, Active, Locked };
inline constexpr EnumNames<ChestStatus, 3> kChestStatusNames{{"finished", "active", "locked"}};

// The player's daily quests and free chests: claim times, counters and the rules that turn them
// into a status for each. Everything is static and lives for the process.
//
// The record is kept in the persistent store as one JSON value under kStoreKey, read on first use
// and written after every claim and counter change, so a relaunch neither reopens a claimed quest
// nor breaks the five-day chain. Day tests compare calendar dates (year, month, day) of the local
// clock; a claim dated after today (a clock set backwards) counts as made today. Main thread only.
class DailyRewards {
public:
    using TimePoint = LocalClock::TimePoint;

    static constexpr std::string_view kStoreKey = "daily_rewards";
    // 1 January of year 1, 00:00: "never claimed".
    static TimePoint MinDate();

    DailyRewards() = delete;

    // Fields of the record, in declared order. Read them after any operation (which loads the record).
    static TimePoint shopFreeDailyChestLastOpened;
    static TimePoint shopFreeDailyAdsChestLastOpened;
    static TimePoint battleFreeDailyAds5CrystalsOpened;
    static std::int32_t battleFreeDailyAds5CrystalsOpenedSecondsTime;
    static TimePoint zombie100killedOpened;
    static std::int32_t zombiesKilled;
    static std::int32_t zombiesNeedToKill;
    static TimePoint watch5AdsChestOpened;
    static std::int32_t watch5AdsAdsWatched;
    static std::int32_t watch5AdsAdsWatchToFinish;
    static TimePoint daily5DaysChestOpened;
    static std::int32_t daily5DaysChestLasNumChestOpened;
    static TimePoint debugTime;

    static bool CanShopFreeDailyChest();
    static void UpdateShopFreeDailyChestUsed();
    static bool CanShopFreeDailyAdsChest();
    static void UpdateCanShopFreeDailyAdsChestUsed();

    // Available strictly more than battleFreeDailyAds5CrystalsOpenedSecondsTime after the last claim.
    static bool CanBattleFreeDailyAds5CrystalsChest();
    static void FinishBattleFreeDailyAds5Crystals();

    // "inProgress", "active" or "completed".
    static std::string GetStatusZombieKilledQuest();
    static QuestStatus ZombieKilledQuestStatus();
    static std::int32_t GetZombies100KilledQuestKilledValue();
    // Claims the kill quest: its counter restarts and the player gets 20 coins.
    static void FinishQuestZombiesKilled100();
    static void ZombieKilledQuestTriggerPlus();
    // A guard was outwitted; counts only while the kill quest is in progress.
    static void MonsterKilled();

    static std::string GetStatusWatch5AdsChestQuest();
    static QuestStatus Watch5AdsChestQuestStatus();
    static std::int32_t GetWatch5AdsChestValue();
    static void FinishQuestWatch5AdsQuest();
    static void Watch5AdsChestTriggerPlus();

    // Chain chest `id` (0 to 4): "finished", "active" or "locked". A missed day restarts the chain,
    // and the restart is stored.
    static std::string GetStatusDailyQuestById(int id);
    static ChestStatus DailyQuestStatusById(int id);
    static std::int32_t GetStatusDailyQuestLastCompletedId();
    static void CompleteDailyQuestById(int id);

    static constexpr std::int32_t kKillReward = 20;

    // The record as stored, and back; a value that cannot be read leaves the defaults.
    static std::string ToJsonText();
    static bool FromJsonText(std::string_view text);

    // Forgets the record in memory; the next operation reads it from the store again (as a new
    // process would).
    static void Unload();
    // Defaults in memory, loaded, nothing stored.
    static void ResetForTests();

private:
    static void EnsureLoaded();
    static void SetDefaults();
    static void Store();
    // Whether `claim` counts as made today (same calendar date, or later than now).
    static bool ClaimedToday(TimePoint claim);

    static bool loaded_;
};

}  // namespace bw
