/*
 * Turns claim times and counters into the availability of free chests, daily quests and a
 * five-chest chain. Status queries, claims and counter steps first go through EnsureLoaded, which
 * fills the static fields from defaults and then from the stored JSON. Claims and counter steps
 * change those fields in memory and then write the whole record back with Store. The claim methods
 * record a claim without testing whether it is due, so a caller asks the matching status or Can
 * method first.
 */
#include "game/progress/DailyRewards.hpp"

#include <exception>
#include <nlohmann/json.hpp>

#include "engine/log/DebugLog.hpp"
#include "game/progress/PlayerStats.hpp"
#include "platform/KeyValueStore.hpp"

namespace bw {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::local_days;
using std::chrono::seconds;

// A real date far in the past rather than a flag, so the day and waiting-time tests need no
// special case for "never claimed".
DailyRewards::TimePoint DailyRewards::MinDate() {
    return local_days{std::chrono::year{1} / std::chrono::January / 1};
}

// These starting values hold until the first EnsureLoaded, which sets them again through
// SetDefaults. A changed default has to be changed in both places.
DailyRewards::TimePoint DailyRewards::shopFreeDailyChestLastOpened = DailyRewards::MinDate();
DailyRewards::TimePoint DailyRewards::shopFreeDailyAdsChestLastOpened = DailyRewards::MinDate();
DailyRewards::TimePoint DailyRewards::battleFreeDailyAds5CrystalsOpened = DailyRewards::MinDate();
std::int32_t DailyRewards::battleFreeDailyAds5CrystalsOpenedSecondsTime = 14400;
DailyRewards::TimePoint DailyRewards::zombie100killedOpened = DailyRewards::MinDate();
std::int32_t DailyRewards::zombiesKilled = 0;
std::int32_t DailyRewards::zombiesNeedToKill = 100;
DailyRewards::TimePoint DailyRewards::watch5AdsChestOpened = DailyRewards::MinDate();
std::int32_t DailyRewards::watch5AdsAdsWatched = 0;
std::int32_t DailyRewards::watch5AdsAdsWatchToFinish = 5;
DailyRewards::TimePoint DailyRewards::daily5DaysChestOpened = DailyRewards::MinDate();
std::int32_t DailyRewards::daily5DaysChestLasNumChestOpened = 0;
DailyRewards::TimePoint DailyRewards::debugTime = DailyRewards::MinDate();
bool DailyRewards::loaded_ = false;

void DailyRewards::SetDefaults() {
    shopFreeDailyChestLastOpened = MinDate();
    shopFreeDailyAdsChestLastOpened = MinDate();
    battleFreeDailyAds5CrystalsOpened = MinDate();
    // The waiting time in seconds: 14400 / 3600 = 4 hours.
    battleFreeDailyAds5CrystalsOpenedSecondsTime = 14400;
    zombie100killedOpened = MinDate();
    zombiesKilled = 0;
    zombiesNeedToKill = 100;
    watch5AdsChestOpened = MinDate();
    watch5AdsAdsWatched = 0;
    watch5AdsAdsWatchToFinish = 5;
    daily5DaysChestOpened = MinDate();
    daily5DaysChestLasNumChestOpened = 0;
    debugTime = LocalClock::Now();
}

namespace {

// Turns a store that cannot be opened into a logged null, so callers can carry on with the values
// in memory. The pointer is borrowed from the store's default instance and must not be deleted.
KeyValueStore* OpenStore() {
    try {
        return &KeyValueStore::Default();
    } catch (const std::exception& e) {
        DebugLog::Error("The daily quests could not be read or written: {}", e.what());
        return nullptr;
    }
}

}  // namespace

void DailyRewards::EnsureLoaded() {
    if (loaded_) return;
    // Set before the read, so a missing store or a damaged record is not tried and logged again by
    // every later operation. Only Unload clears it.
    loaded_ = true;
    // Defaults come first because the record may be absent, and because FromJsonText uses the two
    // quest targets as upper limits for the counters.
    SetDefaults();
    KeyValueStore* store = OpenStore();
    if (store == nullptr) return;
    const std::optional<std::string> text = store->FindString(kStoreKey);
    // No text under the key means a first run and keeps the defaults without a warning.
    if (text && !FromJsonText(*text)) {
        DebugLog::Warning("The stored daily quests could not be read; they start over");
        SetDefaults();
    }
}

void DailyRewards::Store() {
    if (KeyValueStore* store = OpenStore())
        if (!store->SetString(kStoreKey, ToJsonText()))
            DebugLog::Error("The daily quests could not be saved; the last saved record stays");
}

// The quest targets and the crystal waiting time are left out, so after a load they have the
// values from SetDefaults. Each key here must match the one FromJsonText looks up, since that
// method rejects a record with a missing key.
std::string DailyRewards::ToJsonText() {
    nlohmann::ordered_json json;
    json["shopFreeDailyChestLastOpened"] = LocalClock::Format(shopFreeDailyChestLastOpened);
    json["shopFreeDailyAdsChestLastOpened"] = LocalClock::Format(shopFreeDailyAdsChestLastOpened);
    json["battleFreeDailyAds5CrystalsOpened"] = LocalClock::Format(battleFreeDailyAds5CrystalsOpened);
    json["zombie100killedOpened"] = LocalClock::Format(zombie100killedOpened);
    json["zombiesKilled"] = zombiesKilled;
    json["watch5AdsChestOpened"] = LocalClock::Format(watch5AdsChestOpened);
    json["watch5AdsAdsWatched"] = watch5AdsAdsWatched;
    json["daily5DaysChestOpened"] = LocalClock::Format(daily5DaysChestOpened);
    json["daily5DaysChestLasNumChestOpened"] = daily5DaysChestLasNumChestOpened;
    return json.dump();
}

bool DailyRewards::FromJsonText(std::string_view text) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and fails the next test.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return false;
    // Read everything first, so that a damaged value changes nothing.
    auto date = [&](const char* key, TimePoint& out) {
        const auto found = json.find(key);
        if (found == json.end() || !found->is_string()) return false;
        const auto parsed = LocalClock::Parse(found->get<std::string>());
        if (!parsed) return false;
        out = *parsed;
        return true;
    };
    // Accepts whole numbers within low and high, both included; 5.0 is refused because JSON holds
    // it as a float.
    auto count = [&](const char* key, std::int32_t low, std::int32_t high, std::int32_t& out) {
        const auto found = json.find(key);
        if (found == json.end() || !found->is_number_integer()) return false;
        // Read as 64 bits so that the range test sees the true value. 4294967301 cut to 32 bits
        // first would become 5 and pass.
        const auto value = found->get<std::int64_t>();
        if (value < low || value > high) return false;
        out = static_cast<std::int32_t>(value);
        return true;
    };
    TimePoint shop, shopAds, crystals, kill, ads, chain;
    std::int32_t killed = 0, watched = 0, last = 0;
    // One missing or invalid field rejects the whole record. The chain value may be -1, which
    // means that no chest of the current chain has been claimed.
    if (!date("shopFreeDailyChestLastOpened", shop) || !date("shopFreeDailyAdsChestLastOpened", shopAds) ||
        !date("battleFreeDailyAds5CrystalsOpened", crystals) || !date("zombie100killedOpened", kill) ||
        !date("watch5AdsChestOpened", ads) || !date("daily5DaysChestOpened", chain) ||
        !count("zombiesKilled", 0, zombiesNeedToKill, killed) ||
        !count("watch5AdsAdsWatched", 0, watch5AdsAdsWatchToFinish, watched) ||
        !count("daily5DaysChestLasNumChestOpened", -1, 4, last))
        return false;
    // From here nothing can fail, so the fields change together or not at all.
    shopFreeDailyChestLastOpened = shop;
    shopFreeDailyAdsChestLastOpened = shopAds;
    battleFreeDailyAds5CrystalsOpened = crystals;
    zombie100killedOpened = kill;
    zombiesKilled = killed;
    watch5AdsChestOpened = ads;
    watch5AdsAdsWatched = watched;
    daily5DaysChestOpened = chain;
    daily5DaysChestLasNumChestOpened = last;
    return true;
}

bool DailyRewards::ClaimedToday(TimePoint claim) {
    // Both times are cut to midnight before comparing. A claim at 23:59 is over two minutes later
    // at 00:01, while one at 00:01 still counts at 23:59 that day.
    return floor<days>(claim) >= floor<days>(LocalClock::Now());
}

bool DailyRewards::CanShopFreeDailyChest() {
    EnsureLoaded();
    return !ClaimedToday(shopFreeDailyChestLastOpened);
}

void DailyRewards::UpdateShopFreeDailyChestUsed() {
    EnsureLoaded();
    shopFreeDailyChestLastOpened = LocalClock::Now();
    Store();
}

bool DailyRewards::CanShopFreeDailyAdsChest() {
    EnsureLoaded();
    return !ClaimedToday(shopFreeDailyAdsChestLastOpened);
}

void DailyRewards::UpdateCanShopFreeDailyAdsChestUsed() {
    EnsureLoaded();
    shopFreeDailyAdsChestLastOpened = LocalClock::Now();
    Store();
}

bool DailyRewards::CanBattleFreeDailyAds5CrystalsChest() {
    EnsureLoaded();
    // This wait runs on elapsed time, not calendar days. After a claim at 10:00:00 the test is
    // still false at exactly 14:00:00 and turns true just after it.
    return LocalClock::Now() >
           battleFreeDailyAds5CrystalsOpened + seconds{battleFreeDailyAds5CrystalsOpenedSecondsTime};
}

void DailyRewards::FinishBattleFreeDailyAds5Crystals() {
    EnsureLoaded();
    battleFreeDailyAds5CrystalsOpened = LocalClock::Now();
    Store();
}

std::string DailyRewards::GetStatusZombieKilledQuest() {
    return std::string(kQuestStatusNames.Name(ZombieKilledQuestStatus()));
}

QuestStatus DailyRewards::ZombieKilledQuestStatus() {
    EnsureLoaded();
    // The claim date is tested before the counter, because claiming resets the counter to 0 and
    // would otherwise read as InProgress on the same day.
    if (ClaimedToday(zombie100killedOpened)) return QuestStatus::Completed;
    return zombiesKilled < zombiesNeedToKill ? QuestStatus::InProgress : QuestStatus::Active;
}

std::int32_t DailyRewards::GetZombies100KilledQuestKilledValue() {
    EnsureLoaded();
    return zombiesKilled;
}

void DailyRewards::FinishQuestZombiesKilled100() {
    EnsureLoaded();
    zombie100killedOpened = LocalClock::Now();
    zombiesKilled = 0;
    // The claim is stored before the coins are paid, so a GoldChanged handler that asks for the
    // quest status already gets Completed.
    Store();
    PlayerStats::SetCoins(PlayerStats::Coins() + kKillReward);
}

void DailyRewards::ZombieKilledQuestTriggerPlus() {
    EnsureLoaded();
    // Stopping at the target keeps the counter inside the range FromJsonText accepts. At 99 the
    // next call gives 100 and the status Active; further calls neither count nor write.
    if (zombiesKilled >= zombiesNeedToKill) return;
    ++zombiesKilled;
    Store();
}

void DailyRewards::MonsterKilled() {
    // The status test also blocks counting for the rest of a day on which the reward was claimed,
    // so the next round starts from 0 on the following day.
    if (ZombieKilledQuestStatus() == QuestStatus::InProgress) ZombieKilledQuestTriggerPlus();
}

std::string DailyRewards::GetStatusWatch5AdsChestQuest() {
    return std::string(kQuestStatusNames.Name(Watch5AdsChestQuestStatus()));
}

QuestStatus DailyRewards::Watch5AdsChestQuestStatus() {
    EnsureLoaded();
    // Same order as in the kill quest: the date hides the counter that the claim has just reset.
    if (ClaimedToday(watch5AdsChestOpened)) return QuestStatus::Completed;
    return watch5AdsAdsWatched < watch5AdsAdsWatchToFinish ? QuestStatus::InProgress : QuestStatus::Active;
}

std::int32_t DailyRewards::GetWatch5AdsChestValue() {
    EnsureLoaded();
    return watch5AdsAdsWatched;
}

void DailyRewards::FinishQuestWatch5AdsQuest() {
    EnsureLoaded();
    watch5AdsChestOpened = LocalClock::Now();
    watch5AdsAdsWatched = 0;
    Store();
}

void DailyRewards::Watch5AdsChestTriggerPlus() {
    EnsureLoaded();
    // The cap keeps the stored count loadable and skips needless writes once the target is
    // reached.
    if (watch5AdsAdsWatched >= watch5AdsAdsWatchToFinish) return;
    ++watch5AdsAdsWatched;
    Store();
}

std::string DailyRewards::GetStatusDailyQuestById(int id) {
    return std::string(kChestStatusNames.Name(DailyQuestStatusById(id)));
}

// A query that can also write: it resets a broken chain before answering. With last = 1 and a
// claim yesterday, next is 2, so chests 0 and 1 are Finished, 2 is Active, and 3 and 4 are Locked.
// With the same last claimed today, 0 and 1 are Finished and the rest are Locked until tomorrow.
ChestStatus DailyRewards::DailyQuestStatusById(int id) {
    EnsureLoaded();
    const auto today = floor<days>(LocalClock::Now());
    const auto opened = floor<days>(daily5DaysChestOpened);
    const auto sinceClaim = (today - opened).count();
    // Two or more calendar days since the last claim: the chain starts over (also on a first run,
    // whose claim date is the minimum date).
    if (sinceClaim >= 2 && daily5DaysChestLasNumChestOpened != -1) {
        // The test for -1 makes this write happen once per broken chain, not on each query.
        daily5DaysChestLasNumChestOpened = -1;
        Store();
    }
    const std::int32_t last = daily5DaysChestLasNumChestOpened;
    // Zero or negative days means a claim today or one dated ahead of the clock, so no further
    // chest opens.
    if (sinceClaim <= 0) return id <= last ? ChestStatus::Finished : ChestStatus::Locked;
    if (sinceClaim >= 2) return id == 0 ? ChestStatus::Active : ChestStatus::Locked;
    const std::int32_t next = last + 1;
    if (id == next) return ChestStatus::Active;
    return id < next ? ChestStatus::Finished : ChestStatus::Locked;
}

// Returns the value as it stands, without the missed-day check. On a fresh record this is 0 until
// DailyQuestStatusById has run and turned it into -1.
std::int32_t DailyRewards::GetStatusDailyQuestLastCompletedId() {
    EnsureLoaded();
    return daily5DaysChestLasNumChestOpened;
}

void DailyRewards::CompleteDailyQuestById(int id) {
    EnsureLoaded();
    // Chest 4 ends the chain. Storing -1 makes next equal 0 on the following day, so chest 0
    // becomes Active again. The id must be 0 to 4, as FromJsonText refuses a record with a larger
    // value.
    daily5DaysChestLasNumChestOpened = id == 4 ? -1 : id;
    daily5DaysChestOpened = LocalClock::Now();
    Store();
}

void DailyRewards::Unload() {
    // The fields keep their old values until the next EnsureLoaded overwrites them.
    loaded_ = false;
}

void DailyRewards::ResetForTests() {
    SetDefaults();
    // Marked as loaded so that the next operation works on these defaults instead of reading the
    // store.
    loaded_ = true;
}

}  // namespace bw
