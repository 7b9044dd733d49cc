/*
 * Holds the player's progress in static fields, announces changes through events and moves the
 * state to and from one Base64-encoded JSON record. Saving gathers the fields into a SaveData,
 * encodes it and writes it; loading decodes a record and copies it back. InitHeroesList has to
 * fill the character list before a load, because loading only marks entries that already exist.
 */
#include "game/progress/PlayerStats.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "engine/log/DebugLog.hpp"
#include "engine/log/TraceHook.hpp"
#include "game/core/Config.hpp"
#include "game/items/ItemDatabase.hpp"
#include "game/progress/Helpers.hpp"
#include "platform/KeyValueStore.hpp"

namespace bw {

// constinit: other static objects may read the progress during their own initialisation.
constinit PlayerStats::GoldChangedAction PlayerStats::GoldChanged;
constinit PlayerStats::PremPruchasedAction PlayerStats::PremPurchased;
constinit Event<bool> PlayerStats::Saved;

constinit std::int32_t PlayerStats::rewardedWatched = 0;
constinit std::int32_t PlayerStats::interstitialWatched = 0;
constinit std::int32_t PlayerStats::x2coinsWatched = 0;
constinit std::int32_t PlayerStats::x2coinsNotWatched = 0;

constinit std::vector<HeroItem> PlayerStats::heroesList;

constinit std::int32_t PlayerStats::coins = 0;
constinit bool PlayerStats::hasPremium = false;
constinit std::int32_t PlayerStats::maxCompletedLvlId = 0;
constinit std::vector<std::int32_t> PlayerStats::lastPlayedLevelsIds;
constinit int PlayerStats::saveCount = 0;

void PlayerStats::SetCoins(std::int32_t value) {
    // Written before the event, so handlers that read Coins() get the new balance.
    coins = value;
    GoldChanged.Raise();
}

void PlayerStats::AddLastPlayedLevel(int id) {
    // Replaying an earlier level never lowers the maximum: leaving level 3 after level 7 keeps 7.
    if (maxCompletedLvlId < id) maxCompletedLvlId = id;
    lastPlayedLevelsIds.push_back(id);
    // One removal per call: after the bound was lowered remotely, older entries go one at a time.
    if (std::ssize(lastPlayedLevelsIds) > Config::LastPlayedListLength()) {
        // New ids go in at the back, so the front is the oldest. With a bound of 3, the list 4, 5,
        // 6 plus 7 becomes 5, 6, 7.
        lastPlayedLevelsIds.erase(lastPlayedLevelsIds.begin());
    }
    SaveProgress(false);
}

void PlayerStats::PurchasePremium() {
    hasPremium = true;
    // Marks the entries present now; characters added to the list later are not covered by this
    // loop.
    for (HeroItem& hero : heroesList)
        if (hero.heroDbLink->IsPremiumChar()) hero.purchased = true;
    SaveProgress(false);
    PremPurchased.Raise();
}

bool PlayerStats::BuyCoinsByMoney(int val) {
    SetCoins(coins + val);
    return true;
}

// An id in either argument that the catalogue lacks is ignored, so an unknown choosedId leaves no
// entry active.
void PlayerStats::InitHeroesList(int choosedId, const std::vector<int>& purchasedIds) {
    const ItemDatabase* database = ItemDatabase::Instance();
    if (database == nullptr) return;
    for (const auto& character : database->Characters()) {
        const int id = character->Id();
        // Growing the vector can move its entries, so pointers from GetActiveCharacter must not be
        // kept across this call.
        heroesList.push_back(
            {.heroDbLink = character,
             .choosed = id == choosedId,
             .purchased = std::find(purchasedIds.begin(), purchasedIds.end(), id) != purchasedIds.end()});
    }
}

// The pointer leads into heroesList and stays usable until the list is next changed in size.
HeroItem* PlayerStats::GetActiveCharacter() {
    for (HeroItem& hero : heroesList)
        if (hero.choosed) return &hero;
    return nullptr;
}

void PlayerStats::ChooseHero(int id) {
    const auto chosen = std::find_if(heroesList.begin(), heroesList.end(),
                                     [id](const HeroItem& hero) { return hero.heroDbLink->Id() == id; });
    if (chosen == heroesList.end()) return;
    // The old mark is cleared before the new one is set. This keeps one active entry and also
    // works when the chosen character is already the active one.
    if (HeroItem* active = GetActiveCharacter()) active->choosed = false;
    chosen->choosed = true;
}

void PlayerStats::PurchaseHero(HeroItem& hero) {
    if (hero.purchased) return;
    const std::int32_t price = hero.heroDbLink->PriceGold();
    // With 500 coins and a price of 300 the balance drops to 200 and the hero is owned. With 200
    // coins this branch is skipped, and the hero stays unowned unless PriceMoney is above zero.
    if (price > 0 && coins >= price) {
        // GoldChanged handlers run inside this call, while the hero is still marked as not owned.
        SetCoins(coins - price);
        hero.purchased = true;
    } else if (hero.heroDbLink->PriceMoney() > 0) {
        hero.purchased = true;
    }
}

namespace {

// The store, or null after logging why there is none (the folder went away, another process).
KeyValueStore* Store(const char* doing) {
    try {
        return &KeyValueStore::Default();
    } catch (const std::exception& e) {
        DebugLog::Error("The progress could not be {}: {}", doing, e.what());
        return nullptr;
    }
}

// Returns a pointer into the given list, or null when no entry has the id, which callers use to
// skip ids that left the catalogue.
HeroItem* FindHero(std::vector<HeroItem>& heroes, std::int32_t id) {
    const auto found = std::find_if(heroes.begin(), heroes.end(),
                                    [id](const HeroItem& hero) { return hero.heroDbLink->Id() == id; });
    return found != heroes.end() ? &*found : nullptr;
}

}  // namespace

SaveData PlayerStats::CurrentRecord() {
    SaveData data;
    data.gold = coins;
    data.premiumPurchased = hasPremium;
    data.maxCompletedLvlId = maxCompletedLvlId;
    data.lastPlayedLvlvIds = lastPlayedLevelsIds;
    data.interstitialWatched = interstitialWatched;
    data.rewardedWatched = rewardedWatched;
    data.x2coinsWatched = x2coinsWatched;
    data.x2coinsNotWatched = x2coinsNotWatched;
    const HeroItem* active = GetActiveCharacter();
    // Falls back to character 0, the same one LoadProgress picks when it cannot find the stored
    // choice.
    data.choosedHeroId = active != nullptr ? active->heroDbLink->Id() : 0;
    for (const HeroItem& hero : heroesList)
        if (hero.purchased) data.purchasedHeroesIds.push_back(hero.heroDbLink->Id());
    // Without a catalogue (a bare test scene) the record still says what a new player owns.
    if (heroesList.empty()) data.purchasedHeroesIds.push_back(0);
    return data;
}

void PlayerStats::SaveProgress(bool cloudUpdate) {
    // The whole state is written each time, so unsaved changes from elsewhere, such as coins or
    // counters, go out with any save.
    SaveData data = CurrentRecord();
    // The date is stamped here and not in CurrentRecord, so two records of the same state compare
    // without the time getting in the way.
    data.saveDate = SaveData::LocalDateTimeNow();
    const nlohmann::ordered_json json = data.ToJson();
    if (KeyValueStore* store = Store("saved")) {
        if (!store->SetString(kSaveKey, Helpers::Base64Encode(json.dump())))
            DebugLog::Error("The progress could not be saved; the last saved record stays");
    }
    // Trace, count and event follow even when the write failed, so Saved reports that a save was
    // made, not that it reached the store.
    TraceHook::Emit("save", {{"cloudUpdate", cloudUpdate}, {"record", json}});
    ++saveCount;
    Saved.Raise(cloudUpdate);
}

void PlayerStats::LoadProgress(const SaveData& saveData) {
    // Assigned directly, so loading raises no GoldChanged; a display created earlier has to read
    // the balance itself.
    coins = saveData.gold;
    hasPremium = saveData.premiumPurchased;
    maxCompletedLvlId = saveData.maxCompletedLvlId;
    lastPlayedLevelsIds = saveData.lastPlayedLvlvIds;
    rewardedWatched = saveData.rewardedWatched;
    interstitialWatched = saveData.interstitialWatched;
    x2coinsWatched = saveData.x2coinsWatched;
    x2coinsNotWatched = saveData.x2coinsNotWatched;

    // A character removed from the catalogue since the save: back to the one every player has.
    HeroItem* chosen = FindHero(heroesList, saveData.choosedHeroId);
    if (chosen == nullptr) chosen = FindHero(heroesList, 0);
    if (chosen != nullptr) {
        // Takes the mark from the entry that InitHeroesList made active, so that two entries are
        // never active after a load.
        if (HeroItem* active = GetActiveCharacter()) active->choosed = false;
        chosen->choosed = true;
    }
    // Ownership is only added. Characters already marked as owned stay so even when the record
    // does not list them.
    for (const std::int32_t id : saveData.purchasedHeroesIds)
        if (HeroItem* owned = FindHero(heroesList, id)) owned->purchased = true;
}

bool PlayerStats::LoadStoredProgress() {
    KeyValueStore* store = Store("loaded");
    // False here means there is nothing to load and is no error: the caller keeps the starting
    // values.
    if (store == nullptr || !store->HasKey(kSaveKey)) return false;
    const std::optional<std::string> stored = store->FindString(kSaveKey);
    try {
        // The key exists but holds no text. Throwing sends this case through the same handling as
        // a record that fails to decode.
        if (!stored) throw SaveData::FormatError("the stored value is not text");
        // Decode finishes before LoadProgress starts, so a format error leaves the current state
        // untouched.
        LoadProgress(SaveData::Decode(*stored));
    } catch (const SaveData::FormatError& e) {
        if (stored) store->SetString(kUnreadableSaveKey, *stored);
        DebugLog::Warning(
            "The saved progress could not be read ({}); it was kept under \"{}\" and the game starts "
            "from the beginning",
            e.what(), kUnreadableSaveKey);
        return false;
    }
    return true;
}

// Works on memory alone and leaves the store as it is. The character list ends up empty, so a test
// that needs characters calls InitHeroesList again.
void PlayerStats::ResetForTests() {
    GoldChanged.Clear();
    PremPurchased.Clear();
    Saved.Clear();
    rewardedWatched = 0;
    interstitialWatched = 0;
    x2coinsWatched = 0;
    x2coinsNotWatched = 0;
    heroesList.clear();
    coins = 0;
    hasPremium = false;
    maxCompletedLvlId = 0;
    lastPlayedLevelsIds.clear();
    saveCount = 0;
}

}  // namespace bw
