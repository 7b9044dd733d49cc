#include "game/progress/PlayerStats.hpp"

#include "game/core/Config.hpp"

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
std::function<bool(int characterId)> PlayerStats::isPremiumCharacter;

constinit std::int32_t PlayerStats::coins = 0;
constinit bool PlayerStats::hasPremium = false;
constinit std::int32_t PlayerStats::maxCompletedLvlId = 0;
constinit std::vector<std::int32_t> PlayerStats::lastPlayedLevelsIds;
constinit int PlayerStats::saveCount = 0;

void PlayerStats::SetCoins(std::int32_t value) {
    coins = value;
    GoldChanged.Raise();
}

void PlayerStats::AddLastPlayedLevel(int id) {
    if (maxCompletedLvlId < id) maxCompletedLvlId = id;
    lastPlayedLevelsIds.push_back(id);
    // One removal per call: after the bound was lowered remotely, older entries go one at a time.
    if (std::ssize(lastPlayedLevelsIds) > Config::LastPlayedListLength()) {
        lastPlayedLevelsIds.erase(lastPlayedLevelsIds.begin());
    }
    SaveProgress(false);
}

void PlayerStats::PurchasePremium() {
    hasPremium = true;
    if (isPremiumCharacter) {
        for (HeroItem& hero : heroesList) {
            if (isPremiumCharacter(hero.heroDbLink)) hero.purchased = true;
        }
    }
    SaveProgress(false);
    PremPurchased.Raise();
}

bool PlayerStats::BuyCoinsByMoney(int val) {
    SetCoins(coins + val);
    return true;
}

void PlayerStats::SaveProgress(bool cloudUpdate) {
    ++saveCount;
    Saved.Raise(cloudUpdate);
}

void PlayerStats::ResetForTests() {
    GoldChanged.Clear();
    PremPurchased.Clear();
    Saved.Clear();
    rewardedWatched = 0;
    interstitialWatched = 0;
    x2coinsWatched = 0;
    x2coinsNotWatched = 0;
    heroesList.clear();
    isPremiumCharacter = nullptr;
    coins = 0;
    hasPremium = false;
    maxCompletedLvlId = 0;
    lastPlayedLevelsIds.clear();
    saveCount = 0;
}

}  // namespace bw
