/*
 * Drives the battle page of the main menu: starting a level, opening the premium and daily reward
 * popups, and showing the premium state and the attention marks. In debug mode Start fills a level
 * chooser and PlayGame shows it instead of starting the campaign. Popups are created from
 * templates under mainCanvas. Premium and quest states are read from PlayerStats and DailyRewards
 * whenever a refresh method runs, so those methods must be called again after a change.
 */
#include "game/menu/BattlePanel.hpp"

#include "engine/log/DebugLog.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Config.hpp"
#include "game/level/LevelStats.hpp"
#include "game/level/SceneDirector.hpp"
#include "game/menu/DebugLvlBtn.hpp"
#include "game/menu/MainMenuCanvas.hpp"
#include "game/menu/PopUpDailyRewards.hpp"
#include "game/menu/ShopPopupBlack.hpp"
#include "game/progress/DailyRewards.hpp"
#include "game/progress/PlayerStats.hpp"

namespace bw {

void BattlePanel::Start() {
    PremiumButtonSetUi();
    // Outside debug mode the chooser is neither filled nor hidden from here.
    if (!Config::debugMode) return;
    GameObject* panel = ChooseDebugLevelPanel.Get();
    if (panel == nullptr || !ChooseDebugLevelBtnPrefab) return;
    // The chooser stays hidden until PlayGame activates it.
    panel->SetActive(false);
    Engine& engine = GetGameObject().GetEngine();
    // Level ids start at 1 and the last one is included: a total of 3 gives buttons for 1, 2 and
    // 3.
    for (int i = 1; i <= LevelStats::TotalLevelsCount(); ++i) {
        GameObject& button = ChooseDebugLevelBtnPrefab->Instantiate(engine, &panel->GetTransform());
        // Each button gets its level id and a pointer back to this panel. A template without
        // DebugLvlBtn still produces a button, but one that is given neither.
        if (auto* b = button.GetComponent<DebugLvlBtn>()) {
            b->battlePanel = this;
            b->lvlId = i;
        }
    }
}

void BattlePanel::PlayGame() {
    if (Config::debugMode) {
        if (GameObject* panel = ChooseDebugLevelPanel.Get()) panel->SetActive(true);
        // Returns even when no chooser is assigned, so in debug mode the play button never starts
        // the campaign.
        return;
    }
    SceneDirector::PlayCampaign();
}

void BattlePanel::PlayDebugLevel(int id) {
    SceneDirector::PlayDebugLevel(id);
}

// Does nothing for a player who already has premium; otherwise the main menu opens the offer, with
// kPremiumSource passed along.
void BattlePanel::PremiumPopup() {
    if (PlayerStats::HasPremium()) return;
    if (MainMenuCanvas* menu = mainMenuCanvas.Get()) menu->OpenGetPremiumPopup(kPremiumSource, nullptr);
}

void BattlePanel::PremiumActivatedInfoPopup() {
    GameObject* parent = mainCanvas.Get();
    // Everything is checked before the first Instantiate, so a missing template can't leave a
    // dimmer on screen without its popup.
    if (parent == nullptr || !blackBg || !premiumActivatedInfoPopup) return;
    Engine& engine = GetGameObject().GetEngine();
    GameObject& black = blackBg->Instantiate(engine, &parent->GetTransform());
    GameObject& popup = premiumActivatedInfoPopup->Instantiate(engine, &parent->GetTransform());
    // Pairing needs both objects, so it comes after both have been created.
    ShopPopupBlack::Pair(black, popup);
    TraceHook::Emit("popup_open", {{"popup", "PremiumActivatedInfo"}});
}

void BattlePanel::DailyRewardsPopup() {
    GameObject* parent = mainCanvas.Get();
    if (parent == nullptr || !dailyRewardsPopup || !blackBg) {
        DebugLog::Log("no daily quests popup in this menu");
        return;
    }
    Engine& engine = GetGameObject().GetEngine();
    GameObject& black = blackBg->Instantiate(engine, &parent->GetTransform());
    GameObject& popup = dailyRewardsPopup->Instantiate(engine, &parent->GetTransform());
    // Not paired with the dimmer: the popup closes through its own close control, which also
    // refreshes the attention marks.
    if (auto* p = popup.GetComponent<PopUpDailyRewards>()) {
        // The popup is handed its dimmer, this panel and the main menu, because nothing else here
        // links them to it.
        p->black = &black;
        p->bp = this;
        p->mmc = mainMenuCanvas;
    }
    TraceHook::Emit("popup_open", {{"popup", "PopUpDailyRewards"}});
}

// Shows either the activation text or the active text, never both, as the two get opposite values
// of the same flag. The status text is written only with premium and otherwise keeps what it had.
void BattlePanel::PremiumButtonSetUi() {
    const bool premium = PlayerStats::HasPremium();
    if (premium)
        if (Text* t = activePremiumUntilDateText.Get()) t->SetText("Premium is active");
    if (GameObject* o = activatePremiumButtonText.Get()) o->SetActive(!premium);
    if (GameObject* o = activePremiumText.Get()) o->SetActive(premium);
}

// Checks the sources in turn and stops at the first hit, then gives both marks the same result.
// With nothing waiting the result is false, which also switches off marks lit by an earlier call.
void BattlePanel::UpdateBottomAttentionIcon() {
    // Anything waiting lights both marks; the ad quest counts while in progress too, since each
    // video it asks for is something to do.
    bool shown = DailyRewards::CanBattleFreeDailyAds5CrystalsChest() ||
                 DailyRewards::ZombieKilledQuestStatus() == QuestStatus::Active;
    // The ad quest status is read only if the free chest and the zombie quest have not already
    // settled the answer.
    if (!shown) {
        const QuestStatus ads = DailyRewards::Watch5AdsChestQuestStatus();
        shown = ads == QuestStatus::InProgress || ads == QuestStatus::Active;
    }
    // Covers quest ids 0 to 4. The !shown condition ends the loop at the first active quest, so a
    // later inactive one can't overwrite the true: if id 1 is active, ids 2 to 4 are not read.
    for (int id = 0; id <= 4 && !shown; ++id)
        shown = DailyRewards::DailyQuestStatusById(id) == ChestStatus::Active;
    if (GameObject* o = bottomMenuBattleAttentionIcon.Get()) o->SetActive(shown);
    if (GameObject* o = dailyRewardsAttentionIcon.Get()) o->SetActive(shown);
}

void BattlePanel::Register(ComponentRegistry& registry) {
    // Makes a repeated call harmless: the second one leaves the first registration as it is.
    if (registry.Contains("BattlePanel")) return;
    // Fields and operations are registered under these strings, which don't follow a renamed
    // member; whatever looks them up by name depends on the text staying the same.
    registry.Register<BattlePanel>("BattlePanel")
        .Field("mainMenuCanvas", &BattlePanel::mainMenuCanvas)
        .Field("mainCanvas", &BattlePanel::mainCanvas)
        .Field("blackBg", &BattlePanel::blackBg)
        .Field("premiumActivatedInfoPopup", &BattlePanel::premiumActivatedInfoPopup)
        .Field("dailyRewardsPopup", &BattlePanel::dailyRewardsPopup)
        .Field("activatePremiumButtonText", &BattlePanel::activatePremiumButtonText)
        .Field("activePremiumText", &BattlePanel::activePremiumText)
        .Field("activePremiumUntilDateText", &BattlePanel::activePremiumUntilDateText)
        .Field("bottomMenuBattleAttentionIcon", &BattlePanel::bottomMenuBattleAttentionIcon)
        .Field("dailyRewardsAttentionIcon", &BattlePanel::dailyRewardsAttentionIcon)
        .Field("ChooseDebugLevelPanel", &BattlePanel::ChooseDebugLevelPanel)
        .Field("ChooseDebugLevelBtnPrefab", &BattlePanel::ChooseDebugLevelBtnPrefab)
        .Operation("PlayGame", &BattlePanel::PlayGame)
        .Operation("PlayDebugLevel", &BattlePanel::PlayDebugLevel)
        .Operation("PremiumPopup", &BattlePanel::PremiumPopup)
        .Operation("PremiumActivatedInfoPopup", &BattlePanel::PremiumActivatedInfoPopup)
        .Operation("DailyRewardsPopup", &BattlePanel::DailyRewardsPopup)
        .Operation("PremiumButtonSetUi", &BattlePanel::PremiumButtonSetUi)
        .Operation("UpdateBottomAttentionIcon", &BattlePanel::UpdateBottomAttentionIcon);
}

}  // namespace bw
