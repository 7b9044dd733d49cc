/*
 * Runs the daily rewards popup: it draws the quest cards, answers taps on them and pays out.
 * DailyRewards holds the quest state, and SetupQuests copies it to the cards. Each tap checks that
 * state again before it finishes a quest, so a card's look never decides a payment. Video quests
 * take a longer path: ShowQuestVideo stores the quest's name in nowShowingAds, the ad service
 * reports the close, and the stored name picks the reward. Close shrinks the popup before
 * destroying it.
 */
#include "game/menu/PopUpDailyRewards.hpp"

#include "engine/log/DebugLog.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/menu/BattlePanel.hpp"
#include "game/menu/DailyRewardItem.hpp"
#include "game/menu/MainMenuCanvas.hpp"
#include "game/progress/DailyRewards.hpp"
#include "game/progress/PlayerStats.hpp"
#include "game/services/AdsStatic.hpp"

namespace bw {

void PopUpDailyRewards::Start() {
    if (AdsStatic* ads = AdsStatic::Instance()) {
        ads->RewardedClosed.Add(this, &PopUpDailyRewards::OnRewardedClosed);
        // Records that the subscription was really made, so OnDestroy removes a handler only if
        // one was added.
        listening_ = true;
    }
    // The cards are filled in before the opening animation, so they do not appear in a stale state
    // while the popup grows.
    SetupQuests();
    TweenManager& tweens = GetGameObject().GetEngine().Tweens();
    Transform& t = GetTransform();
    t.SetLocalScale({0.01f, 0.01f, 0.01f});
    Ref<PopUpDailyRewards> self = this;
    sq = tweens.CreateSequence(Ref<Object>(&GetGameObject()));
    sq.Append(TransformTweens::ScaleUniform(tweens, t, kOpenOvershoot, kOpenUp))
        .Append(TransformTweens::ScaleUniform(tweens, t, 1.0f, kOpenBack))
        .OnComplete([self] {
            PopUpDailyRewards* p = self.Get();
            // Close may begin while the popup is still opening; this test keeps the buttons from
            // being enabled again in that case.
            if (p == nullptr || p->closing_) return;
            p->buttonsActive = true;
            p->SetupQuests();
        });
}

void PopUpDailyRewards::OnDestroy() {
    sq.Kill();
    // The handler is removed because the ad service can outlive the popup and would otherwise call
    // into a destroyed object.
    if (listening_)
        if (AdsStatic* ads = AdsStatic::Instance())
            ads->RewardedClosed.Remove(this, &PopUpDailyRewards::OnRewardedClosed);
}

// Copies the stored state of the quests to their cards. It changes no progress, so it can be
// repeated: at start, after the opening animation and after a counted video. Cards that are not
// assigned are skipped.
void PopUpDailyRewards::SetupQuests() {
    if (DailyRewardItem* card = questAdsCrystals.Get()) {
        if (DailyRewards::CanBattleFreeDailyAds5CrystalsChest())
            card->SetActive(0, 0);
        else
            card->SetCompleted(false);
    }
    if (DailyRewardItem* card = questKillZombies.Get()) {
        const QuestStatus status = DailyRewards::ZombieKilledQuestStatus();
        if (status == QuestStatus::Completed)
            card->SetCompleted(false);
        else if (status == QuestStatus::InProgress)
            card->SetInProgress(kKillTarget, DailyRewards::zombiesKilled);
        else
            card->SetActive(kKillTarget, DailyRewards::zombiesKilled);
    }
    if (DailyRewardItem* card = questAdsChest.Get()) {
        const QuestStatus status = DailyRewards::Watch5AdsChestQuestStatus();
        if (status == QuestStatus::Completed) {
            card->SetCompleted(false);
        } else {
            // SetActive comes first and the plates are adjusted afterwards, so it cannot overwrite
            // their visibility.
            card->SetActive(kAdsTarget, DailyRewards::watch5AdsAdsWatched);
            // In progress the card pulses and counts, but offers no claim plate: a tap plays a video.
            if (status == QuestStatus::InProgress) {
                if (GameObject* plate = card->plateGetIt.Get()) plate->SetActive(false);
                if (GameObject* plate = card->plateQuestOrFree.Get()) plate->SetActive(true);
            }
        }
    }
    // The loop ends at the shorter of the card list and five days, so a list with fewer cards is
    // accepted.
    for (int id = 0; id < static_cast<int>(questDays.size()) && id < 5; ++id) {
        DailyRewardItem* card = questDays[static_cast<std::size_t>(id)].Get();
        if (card == nullptr) continue;
        const ChestStatus status = DailyRewards::DailyQuestStatusById(id);
        if (status == ChestStatus::Finished)
            card->SetCompleted(false);
        else if (status == ChestStatus::Active)
            card->SetActive(0, 0);
        else
            card->SetDisabled();
    }
}

void PopUpDailyRewards::Close(bool destroyBlack) {
    // Only the first call counts. A second tap during the shrink would otherwise start another
    // tween and destroy the objects twice.
    if (closing_) return;
    closing_ = true;
    if (BattlePanel* panel = bp.Get()) panel->UpdateBottomAttentionIcon();
    buttonsActive = false;
    // The opening sequence drives the same scale, so it has to stop before the shrink begins.
    sq.Kill();
    Ref<PopUpDailyRewards> self = this;
    // The popup is destroyed only when the shrink has ended. With destroyBlack false the dimmer
    // stays, for a caller that still needs it.
    TransformTweens::ScaleUniform(GetGameObject().GetEngine().Tweens(), GetTransform(), 0.01f, kCloseTime)
        .OnComplete([self, destroyBlack] {
            PopUpDailyRewards* p = self.Get();
            if (p == nullptr) return;
            Engine& engine = p->GetGameObject().GetEngine();
            if (destroyBlack)
                if (GameObject* b = p->black.Get()) engine.Destroy(*b);
            engine.Destroy(p->GetGameObject());
        });
}

void PopUpDailyRewards::Message(const std::string& text) {
    if (MainMenuCanvas* menu = mmc.Get()) menu->SimpleMessage(text);
}

void PopUpDailyRewards::Drop(const std::string& type, DailyRewardItem* card) {
    MainMenuCanvas* menu = mmc.Get();
    // The drop is only a visual effect, so a missing menu or card skips it without holding back
    // the reward.
    if (menu != nullptr && card != nullptr) menu->GetCrystalsCoinsAnimation(type, card->GetGameObject());
}

void PopUpDailyRewards::Reward(int coins) {
    // An amount of 0 leaves the coins alone and only saves, which suits a quest whose finish call
    // has already paid.
    if (coins > 0) PlayerStats::SetCoins(PlayerStats::Coins() + coins);
    PlayerStats::SaveProgress(false);
}

void PopUpDailyRewards::QuestAdsCrystalsClick() {
    if (!DailyRewards::CanBattleFreeDailyAds5CrystalsChest()) {
        Message("Will Be Available Soon");
        return;
    }
    ShowQuestVideo(kCrystalsQuest);
}

void PopUpDailyRewards::QuestKill100ZombiesClick() {
    const QuestStatus status = DailyRewards::ZombieKilledQuestStatus();
    // Active means that the reward is ready to claim, while InProgress means that kills are still
    // being counted.
    if (status == QuestStatus::Active) {
        DailyRewardItem* card = questKillZombies.Get();
        Drop("coins", card);
        if (card != nullptr) card->SetCompleted(true);
        DailyRewards::FinishQuestZombiesKilled100();  // pays its coins
        Reward(0);
    } else if (status == QuestStatus::InProgress) {
        Message("Kill 100 Zombies To Get Reward");
    } else {
        Message("Will Be Available Tomorrow");
    }
}

void PopUpDailyRewards::QuestWatch5AdsClick() {
    const QuestStatus status = DailyRewards::Watch5AdsChestQuestStatus();
    if (status == QuestStatus::Active) {
        if (DailyRewardItem* card = questAdsChest.Get()) card->SetCompleted(true);
        DailyRewards::FinishQuestWatch5AdsQuest();
    } else if (status == QuestStatus::InProgress) {
        ShowQuestVideo(kWatch5AdsQuest);
    } else {
        Message("Will Be Available Tomorrow");
    }
}

void PopUpDailyRewards::QuestDailyQuestClickById(int id) {
    // The id indexes kChestRewards, so one outside the table is ignored. The card list is checked
    // separately below, as it may be shorter.
    if (id < 0 || id >= static_cast<int>(kChestRewards.size())) return;
    const ChestStatus status = DailyRewards::DailyQuestStatusById(id);
    if (status == ChestStatus::Finished) {
        Message("Quest Completed");
    } else if (status == ChestStatus::Active) {
        DailyRewardItem* card =
            id < static_cast<int>(questDays.size()) ? questDays[static_cast<std::size_t>(id)].Get() : nullptr;
        // The status was read before this call, so the choice of branch rests on the state at the
        // moment of the tap.
        DailyRewards::CompleteDailyQuestById(id);
        Drop("coins", card);
        if (card != nullptr) card->SetCompleted(true);
        // Ids start at 0 but the trace numbers chests from 1, so id 0 is logged as chest 1.
        TraceHook::Emit("daily_chest",
                        {{"chest", id + 1}, {"coins", kChestRewards[static_cast<std::size_t>(id)]}});
        Reward(kChestRewards[static_cast<std::size_t>(id)]);
    } else if (id == DailyRewards::daily5DaysChestLasNumChestOpened + 1) {
        // Only the chest right after the last opened one waits for a new day. If the last opened
        // is 1, id 2 gets this message and id 3 is told to complete the earlier ones.
        Message("Will be available tomorrow");
    } else {
        Message("Complete the previous quests first");
    }
}

void PopUpDailyRewards::ShowQuestVideo(const char* quest) {
    // A stored name means that a video is running. Both the closed and the failed handler clear
    // it; a path that left it set would block every later video.
    if (nowShowingAds) return;  // one video at a time
    if (PlayerStats::HasPremium()) {
        // Premium players skip the video and are treated as having watched it. The name must still
        // be stored first, because the closed handler chooses the reward by it.
        nowShowingAds = quest;
        onNonSkippableVideoClosed(true);
        return;
    }
    AdsStatic* ads = AdsStatic::Instance();
    if (ads == nullptr || !ads->CanShowNonSkippAble()) {
        if (MainMenuCanvas* menu = mmc.Get()) menu->MessageAdsNotReadyYet();
        return;
    }
    // Stored before the video is requested, so that a close reported during ShowRewarded still
    // finds its quest. Any answer other than "showing" goes to the failed handler, which clears it
    // again.
    nowShowingAds = quest;
    if (ads->ShowRewarded(quest) != "showing") onNonSkippableVideoShowFailed();
}

void PopUpDailyRewards::OnRewardedClosed(bool finished, const std::string& placement) {
    // The event carries a placement, and only a close for the quest waiting here is accepted;
    // other placements are ignored.
    if (nowShowingAds && placement == *nowShowingAds) onNonSkippableVideoClosed(finished);
}

void PopUpDailyRewards::onNonSkippableVideoShowFailed() {
    Message("Video Show Failed");
    nowShowingAds.reset();
}

void PopUpDailyRewards::onNonSkippableVideoClosed(bool finished) {
    // A video closed before its end counts for neither quest.
    if (finished && nowShowingAds == kCrystalsQuest)
        QuestAdsCrystalsAdsWatched();
    else if (finished && nowShowingAds == kWatch5AdsQuest)
        QuestWatch5AdsAdsWatched();
    // Cleared last, since the comparisons above read it. An unfinished video clears it too, so the
    // player can try again.
    nowShowingAds.reset();
}

void PopUpDailyRewards::QuestAdsCrystalsAdsWatched() {
    // Checked again after the video, because the quest's state may have changed since the tap.
    if (!DailyRewards::CanBattleFreeDailyAds5CrystalsChest()) return;
    DailyRewardItem* card = questAdsCrystals.Get();
    Drop("crystals", card);
    if (card != nullptr) card->SetCompleted(true);
    // Reward ends with a save, so the quest is finished before it and the saved progress holds
    // both the finish and the payment.
    DailyRewards::FinishBattleFreeDailyAds5Crystals();
    Reward(kCrystalsReward);
}

void PopUpDailyRewards::QuestWatch5AdsAdsWatched() {
    if (DailyRewards::Watch5AdsChestQuestStatus() != QuestStatus::InProgress) return;
    DailyRewards::Watch5AdsChestTriggerPlus();
    // Redraws the cards from the new count, which may have just turned the chest from a video
    // quest into one ready to claim.
    SetupQuests();
}

void PopUpDailyRewards::Register(ComponentRegistry& registry) {
    // A repeated call returns here, before the fields and operations would be added a second time.
    if (registry.Contains("PopUpDailyRewards")) return;
    registry.Register<PopUpDailyRewards>("PopUpDailyRewards")
        .Field("questAdsCrystals", &PopUpDailyRewards::questAdsCrystals)
        .Field("questKillZombies", &PopUpDailyRewards::questKillZombies)
        .Field("questAdsChest", &PopUpDailyRewards::questAdsChest)
        .Field("questDays", &PopUpDailyRewards::questDays)
        .Operation("SetupQuests", &PopUpDailyRewards::SetupQuests)
        .Operation("Close", &PopUpDailyRewards::Close)
        .Operation("QuestAdsCrystalsClick", &PopUpDailyRewards::QuestAdsCrystalsClick)
        .Operation("QuestKill100ZombiesClick", &PopUpDailyRewards::QuestKill100ZombiesClick)
        .Operation("QuestWatch5AdsClick", &PopUpDailyRewards::QuestWatch5AdsClick)
        .Operation("QuestDailyQuestClickById", &PopUpDailyRewards::QuestDailyQuestClickById)
        .Operation("onNonSkippableVideoShowFailed", &PopUpDailyRewards::onNonSkippableVideoShowFailed)
        .Operation("onNonSkippableVideoClosed", &PopUpDailyRewards::onNonSkippableVideoClosed);
}

}  // namespace bw
