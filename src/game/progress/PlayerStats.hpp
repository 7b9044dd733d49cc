#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/events/Event.hpp"
#include "game/progress/HeroItem.hpp"
#include "game/progress/SaveData.hpp"

namespace bw {

// The player's progress for the whole run of the process: coin balance, premium, the highest level
// left from its results, the recently played levels, the watched-advertising counters and the owned
// characters. Everything is static and survives scene loads. Main thread only.
//
// The coin balance changes only through SetCoins, which raises GoldChanged after every write, also
// when the value is the same. Subscribers add their handler when created and remove it in OnDestroy:
//   PlayerStats::GoldChanged.Add(this, &CoinCounter::OnGoldChanged);
//   PlayerStats::GoldChanged.Remove(this, &CoinCounter::OnGoldChanged);
class PlayerStats {
public:
    PlayerStats() = delete;

    using GoldChangedAction = Event<>;
    using PremPruchasedAction = Event<>;

    // Raised after every write through SetCoins.
    static GoldChangedAction GoldChanged;
    // Raised after premium was granted, once the premium characters are owned and the save is done.
    static PremPruchasedAction PremPurchased;
    // Raised by every SaveProgress with its cloudUpdate flag, so traces and tests see each save.
    static Event<bool> Saved;

    // Watched-advertising counters; the level director's ad accounting and the results popup bump
    // them directly and save when they see fit.
    static std::int32_t rewardedWatched;
    static std::int32_t interstitialWatched;
    static std::int32_t x2coinsWatched;
    static std::int32_t x2coinsNotWatched;

    // Owned-characters list, one entry per catalogue character in catalogue order.
    static std::vector<HeroItem> heroesList;

    static std::int32_t Coins() { return coins; }
    // Writes the balance and raises GoldChanged. Does not save: each writer saves when it needs to.
    static void SetCoins(std::int32_t value);

    static bool HasPremium() { return hasPremium; }
    static std::int32_t MaxCompletedLvlId() { return maxCompletedLvlId; }
    // Ids of the most recently left levels, oldest first; may hold duplicates.
    static const std::vector<std::int32_t>& LastPlayedLevelsIds() { return lastPlayedLevelsIds; }

    // The player left level `id` from its results (next level, skip or back to the menu): raises
    // the highest completed id, appends `id` to the recent list, drops the oldest entry when the
    // list is longer than Config::LastPlayedListLength(), then saves.
    static void AddLastPlayedLevel(int id);

    // Grants premium: premium characters become owned, the progress is saved, then PremPurchased
    // is raised. Granting it again repeats the steps; premium is never taken away.
    static void PurchasePremium();

    // Adds a coin pack through SetCoins and returns true. Does not save; the shop saves right after.
    static bool BuyCoinsByMoney(int val);

    // Appends one entry per character of ItemDatabase::Instance(), in catalogue order: the one with
    // id `choosedId` is active, those listed in `purchasedIds` are owned. Does not clear the list
    // first; the boot step calls it once with 0 and {0}. Without a catalogue nothing is added.
    static void InitHeroesList(int choosedId, const std::vector<int>& purchasedIds);
    // The first entry marked active, or nullptr.
    static HeroItem* GetActiveCharacter();
    // Makes the character `id` the active one. Ownership is not checked (the hero selection offers
    // owned characters only) and nothing is saved. An id that matches no entry changes nothing, so
    // the player never ends up without a character.
    static void ChooseHero(int id);
    // Obtains a character that is not owned yet: for its coin price when the balance covers it,
    // else for free when it is an offer character (taking the offer grants it); otherwise nothing.
    // Does not save.
    static void PurchaseHero(HeroItem& hero);

    // The store key of the progress record, and the key that keeps a stored record that could not
    // be read, so that the next save does not destroy the only copy of the player's progress.
    static constexpr std::string_view kSaveKey = "save_data";
    static constexpr std::string_view kUnreadableSaveKey = "save_data_unreadable";

    // The record of the current state (saveDate left empty). An empty list stores character 0 as
    // the active one.
    static SaveData CurrentRecord();
    // Writes the whole current state as the progress record of the default store (one committed
    // write), emits a "save" trace line with the record, counts the save and raises Saved. A store
    // that cannot be written costs an error in the debug log; the game goes on.
    static void SaveProgress(bool cloudUpdate);
    // Applies a decoded record. Owned ids that match no character are skipped; a chosen id that
    // matches none leaves character 0 active.
    static void LoadProgress(const SaveData& saveData);
    // The boot step: when the default store holds a record, decodes and applies it and returns
    // true. A record that cannot be read is copied to kUnreadableSaveKey, logged, and the start
    // values stay.
    static bool LoadStoredProgress();
    // Saves since process start (or the last ResetForTests).
    static int SaveCount() { return saveCount; }

    // Back to the process-start values, with no handlers on the events.
    static void ResetForTests();

private:
    static std::int32_t coins;
    static bool hasPremium;
    static std::int32_t maxCompletedLvlId;
    static std::vector<std::int32_t> lastPlayedLevelsIds;
    static int saveCount;
};

}  // namespace bw
