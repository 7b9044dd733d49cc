#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/events/Event.hpp"
#include "game/progress/HeroItem.hpp"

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

    // Whether the character with this id is a premium one, which PurchasePremium grants. Set by the
    // character catalogue once it is loaded; while empty no character counts as premium.
    static std::function<bool(int characterId)> isPremiumCharacter;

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

    // Writes the progress record. Until the save record exists this stores nothing; it counts the
    // save and raises Saved.
    static void SaveProgress(bool cloudUpdate);
    // Saves since process start (or the last ResetForTests).
    static int SaveCount() { return saveCount; }

    // Back to the process-start values, with no handlers on the events and no premium lookup.
    static void ResetForTests();

private:
    static std::int32_t coins;
    static bool hasPremium;
    static std::int32_t maxCompletedLvlId;
    static std::vector<std::int32_t> lastPlayedLevelsIds;
    static int saveCount;
};

}  // namespace bw
