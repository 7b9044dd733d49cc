/*
 * Runs the boot sequence: progress first, then the consent question, the ad network and the next
 * scene. Start either uses a stored answer or shows the dialog and leaves the rest to a click on
 * yes or no. Both paths meet in afterContestClick, which picks the main menu or the campaign from
 * the highest completed level. A scene that cannot be loaded is logged and does not end the game.
 */
#include "game/services/InitScript.hpp"

#include "engine/log/DebugLog.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/SceneLoadError.hpp"
#include "game/core/Config.hpp"
#include "game/level/SceneDirector.hpp"
#include "game/progress/PlayerStats.hpp"
#include "game/services/AdsStatic.hpp"
#include "game/services/SafePrefs.hpp"
#include "platform/browser/SystemBrowser.hpp"

#ifndef BW_PAGES_HOST
#error "BW_PAGES_HOST (the host of the privacy-policy and terms pages) is a build setting"
#endif

namespace bw {

std::string InitScript::PrivacyPolicyUrl() {
    // The path brings its own leading slash, so the build setting must not end in one.
    return std::string(BW_PAGES_HOST) + "/privacy-policy.html";
}

std::string InitScript::TermsUrl() {
    return std::string(BW_PAGES_HOST) + "/terms-conditions.html";
}

void InitScript::PrepareProgress() {
    // The boot scene is entered once per process; a second entry must not list the characters twice.
    if (PlayerStats::heroesList.empty()) PlayerStats::InitHeroesList(0, {0});
    DebugLog::Log(Config::debugMode ? "DEBUG MODE **************" : "PROD MODE **************");
    // LoadStoredProgress has to stay the left operand: && would otherwise skip loading whenever
    // debugMode is off. The coins are set only after a successful load, so the stored amount does
    // not overwrite them.
    if (PlayerStats::LoadStoredProgress() && Config::debugMode) PlayerStats::SetCoins(100000);
}

bool InitScript::ConsentAnswered() {
    // Only the key's presence counts, not its value; a stored refusal is an answer too.
    return SafePrefs::HasKey(kAnsweredKey);
}

bool InitScript::StoredConsent() {
    // A missing key, or any value other than 1, counts as no consent.
    return SafePrefs::HasKey(kConsentKey) && SafePrefs::GetInt(kConsentKey, 0) == 1;
}

void InitScript::Awake() {
    // Hides dialog and background until Start has decided whether the question is needed.
    ShowConsent(false);
}

void InitScript::Start() {
    // Has to run before afterContestClick, which reads the highest completed level from
    // PlayerStats.
    PrepareProgress();
    if (ConsentAnswered()) {
        // Without an AdsStatic instance the ads are skipped and the boot goes on.
        if (AdsStatic* ads = AdsStatic::Instance()) ads->InitAds(StoredConsent());
        afterContestClick();
        return;
    }
    // Start ends here without leaving the scene; onYesClick or onNoClick continues through Answer.
    ShowConsent(true);
    TraceHook::Emit("consent_dialog", {{"shown", true}});
}

void InitScript::ShowConsent(bool shown) {
    // Each reference is tested on its own, so a scene that lacks the dialog or its background
    // still works.
    if (GameObject* popup = consentPopup.Get()) popup->SetActive(shown);
    if (GameObject* black = consentPopupBlack.Get()) black->SetActive(shown);
}

void InitScript::Answer(bool consent) {
    DebugLog::Log(consent ? "Yes - click" : "No - click");
    if (AdsStatic* ads = AdsStatic::Instance()) ads->InitAds(consent);
    // Should only this first value reach storage, the next start treats the question as answered
    // and StoredConsent reports a refusal.
    SafePrefs::SetInt(kAnsweredKey, 1);
    SafePrefs::SetInt(kConsentKey, consent ? 1 : 0);
    afterContestClick();
}

void InitScript::onYesClick() {
    Answer(true);
}

void InitScript::onNoClick() {
    Answer(false);
}

void InitScript::onPLClick() {
    SystemBrowser::Instance().Open(PrivacyPolicyUrl());
}

void InitScript::onTermsClick() {
    SystemBrowser::Instance().Open(TermsUrl());
}

void InitScript::afterContestClick() {
    ShowConsent(false);
    // 0 stands for no completed level, so such a player goes straight into the campaign.
    if (PlayerStats::MaxCompletedLvlId() != 0) {
        LoadMainMenu();
        return;
    }
    try {
        SceneDirector::PlayCampaign();
    } catch (const SceneLoadError& e) {
        // A build without its levels: say so and stay, rather than end the game.
        DebugLog::Error("The campaign could not be started: {}", e.what());
    }
}

void InitScript::LoadMainMenu() {
    TraceHook::Emit("scene_request", {{"scene", kMainMenuScene}});
    try {
        GetGameObject().GetEngine().LoadScene(kMainMenuScene);
    } catch (const SceneLoadError& e) {
        DebugLog::Error("The main menu could not be loaded: {}", e.what());
    }
}

void InitScript::Register(ComponentRegistry& registry) {
    // Keeps a second call from registering the type and its operations twice.
    if (registry.Contains("InitScript")) return;
    registry.Register<InitScript>("InitScript")
        .Field("consentPopup", &InitScript::consentPopup)
        .Field("consentPopupBlack", &InitScript::consentPopupBlack)
        .Operation("onYesClick", &InitScript::onYesClick)
        .Operation("onNoClick", &InitScript::onNoClick)
        .Operation("onPLClick", &InitScript::onPLClick)
        .Operation("onTermsClick", &InitScript::onTermsClick)
        .Operation("afterContestClick", &InitScript::afterContestClick)
        .Operation("LoadMainMenu", &InitScript::LoadMainMenu);
}

}  // namespace bw
