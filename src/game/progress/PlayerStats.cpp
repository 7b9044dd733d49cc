#include "game/progress/PlayerStats.hpp"

#include <algorithm>

#include "game/core/Config.hpp"
#include "game/items/ItemDatabase.hpp"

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
    for (HeroItem& hero : heroesList)
        if (hero.heroDbLink->IsPremiumChar()) hero.purchased = true;
    SaveProgress(false);
    PremPurchased.Raise();
}

bool PlayerStats::BuyCoinsByMoney(int val) {
    SetCoins(coins + val);
    return true;
}

void PlayerStats::InitHeroesList(int choosedId, const std::vector<int>& purchasedIds) {
    const ItemDatabase* database = ItemDatabase::Instance();
    if (database == nullptr) return;
    for (const auto& character : database->Characters()) {
        const int id = character->Id();
        heroesList.push_back(
            {.heroDbLink = character,
             .choosed = id == choosedId,
             .purchased = std::find(purchasedIds.begin(), purchasedIds.end(), id) != purchasedIds.end()});
    }
}

HeroItem* PlayerStats::GetActiveCharacter() {
    for (HeroItem& hero : heroesList)
        if (hero.choosed) return &hero;
    return nullptr;
}

void PlayerStats::ChooseHero(int id) {
    const auto chosen = std::find_if(heroesList.begin(), heroesList.end(),
                                     [id](const HeroItem& hero) { return hero.heroDbLink->Id() == id; });
    if (chosen == heroesList.end()) return;
    if (HeroItem* active = GetActiveCharacter()) active->choosed = false;
    chosen->choosed = true;
}

void PlayerStats::PurchaseHero(HeroItem& hero) {
    if (hero.purchased) return;
    const std::int32_t price = hero.heroDbLink->PriceGold();
    if (price > 0 && coins >= price) {
        SetCoins(coins - price);
        hero.purchased = true;
    } else if (hero.heroDbLink->PriceMoney() > 0) {
        hero.purchased = true;
    }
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
    coins = 0;
    hasPremium = false;
    maxCompletedLvlId = 0;
    lastPlayedLevelsIds.clear();
    saveCount = 0;
}

}  // namespace bw
