#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/tween/Sequence.hpp"

namespace bw {

class BattlePanel;
class ComponentRegistry;
class DailyRewardItem;
class GameObject;
class MainMenuCanvas;

// The daily quests popup the battle page opens: the crystals quest, the kill quest, the watch-five-ads
// quest and the five chests of the daily chain, each a card that claims it or says why not yet.
//
// The two ad quests show a non-skippable video through the ads service (the network's rewarded
// video) tagged with the quest's name; only the video's result for that tag reaches the popup.
// A premium player sees no advertising: the tap counts as a video watched to its end.
class PopUpDailyRewards final : public Behaviour {
public:
    static constexpr const char* kCrystalsQuest = "QuestAdsCrystals";
    static constexpr const char* kWatch5AdsQuest = "QuestWatch5Ads";
    // The game has no crystal currency: the crystals quest pays in coins.
    static constexpr int kCrystalsReward = 25;
    // Coins of chests 1 to 5 of the chain.
    static constexpr std::array<int, 5> kChestRewards{50, 100, 150, 200, 500};
    // The targets the cards show.
    static constexpr int kKillTarget = 100;
    static constexpr int kAdsTarget = 5;
    static constexpr float kOpenOvershoot = 1.1f;
    static constexpr double kOpenUp = 0.3;
    static constexpr double kOpenBack = 0.15;
    static constexpr double kCloseTime = 0.3;

    Ref<MainMenuCanvas> mmc;
    bool buttonsActive = false;
    Ref<GameObject> black;
    Ref<BattlePanel> bp;
    Ref<DailyRewardItem> questAdsCrystals;
    Ref<DailyRewardItem> questKillZombies;
    Ref<DailyRewardItem> questAdsChest;
    std::vector<Ref<DailyRewardItem>> questDays;
    Sequence sq;
    std::optional<std::string> nowShowingAds;

    void Start() override;
    void OnDestroy() override;

    void SetupQuests();
    void Close(bool destroyBlack);
    void QuestAdsCrystalsClick();
    void QuestKill100ZombiesClick();
    void QuestWatch5AdsClick();
    void QuestDailyQuestClickById(int id);
    void onNonSkippableVideoShowFailed();
    void onNonSkippableVideoClosed(bool finished);

    static void Register(ComponentRegistry& registry);

private:
    void QuestAdsCrystalsAdsWatched();
    void QuestWatch5AdsAdsWatched();
    // Shows the video for `quest`, or says why it cannot.
    void ShowQuestVideo(const char* quest);
    void OnRewardedClosed(bool finished, const std::string& placement);
    void Message(const std::string& text);
    void Drop(const std::string& type, DailyRewardItem* card);
    void Reward(int coins);

    bool listening_ = false;
    bool closing_ = false;
};

}  // namespace bw
