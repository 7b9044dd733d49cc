/*
 * Opens the main menu's shared popups, relays messages to the CanvasHelper, shows the banner to
 * players without premium and runs a delayed save. Start finds the helper first, since messages
 * and flying coins go through it. Taking premium sets a static flag and reloads the scene, and the
 * Start that follows reads the flag. Update watches two things in each frame: the save deadline
 * and a back press that nothing else has handled.
 */
#include "game/menu/MainMenuCanvas.hpp"

#include <stdexcept>

#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/ui/UiNavigation.hpp"
#include "game/level/GetPremPopup.hpp"
#include "game/menu/ShopPopupBlack.hpp"
#include "game/progress/PlayerStats.hpp"
#include "game/services/AdsStatic.hpp"
#include "game/ui/CanvasHelper.hpp"
#include "game/ui/InfoPopupCloseOnClick.hpp"

namespace bw {

// Static, because the canvas that sets it in PurchasePremium is not the one that reads it after
// the scene has loaded again.
bool MainMenuCanvas::needShowPremiumPurchased = false;

void MainMenuCanvas::Start() {
    _canvasHelper = GetGameObject().GetComponent<CanvasHelper>();
    Engine& engine = GetGameObject().GetEngine();
    if (needShowPremiumPurchased) {
        // Cleared before the popup is made, so later visits to the menu do not show it again.
        needShowPremiumPurchased = false;
        GameObject& black = blackBg->Instantiate(engine, &GetTransform());
        GameObject& popup = premiumPurchasedPopup->Instantiate(engine, &GetTransform());
        // Both objects must exist before they are paired, so the dimmer and the popup are
        // instantiated first.
        ShopPopupBlack::Pair(black, popup);
        TraceHook::Emit("popup_open", {{"popup", "PremiumPurchased"}});
        PlayerStats::SaveProgress(false);
    }
    // The showingBanner test keeps a return to the menu from asking for a banner that is already
    // up.
    if (!PlayerStats::HasPremium())
        if (AdsStatic* ads = AdsStatic::Instance(); ads != nullptr && !ads->showingBanner)
            ads->ShowTopBanner();
}

void MainMenuCanvas::Update() {
    // Zero means that no save is pending. The deadline is reset before saving, so one request
    // leads to one save rather than one in each later frame.
    if (nextSaveTime > 0 && Time() > nextSaveTime) {
        nextSaveTime = 0;
        PlayerStats::SaveProgress(false);
    }
    // Back that no popup's decline control took (Escape, the gamepad's B, a phone's back button).
    if (UiNavigation::Of(GetGameObject().GetEngine()).BackUnhandledThisFrame()) BackPressed();
}

void MainMenuCanvas::PurchasePremium(const std::string& /*type*/) {
    // The flag has to be set before LoadScene, as the next canvas checks it in its Start.
    needShowPremiumPurchased = true;
    PlayerStats::PurchasePremium();
    GetGameObject().GetEngine().LoadScene("MainMenu");
}

void MainMenuCanvas::SimpleMessage(const std::string& message) {
    CanvasHelper* helper = _canvasHelper.Get();
    // A message without a helper is treated as a setup error and throws, whereas
    // GetCrystalsCoinsAnimation skips its purely visual effect silently.
    if (helper == nullptr) throw std::runtime_error(kNoHelperError);
    helper->SimpleMessage(message);
}

void MainMenuCanvas::MessageAdsNotReadyYet() {
    SimpleMessage(kAdsNotReadyMessage);
}

void MainMenuCanvas::OpenGetPremiumPopup(const std::string& source, GameObject* black) {
    Engine& engine = GetGameObject().GetEngine();
    if (black == nullptr) black = &blackBg->Instantiate(engine, &GetTransform());
    GameObject& offer = getPremiumPopup->Instantiate(engine, &GetTransform());
    if (GetPremPopup* p = offer.GetComponent<GetPremPopup>()) {
        // The offer receives the dimmer whether it was passed in or made here, so it can reach the
        // one that belongs to it.
        p->black = black;
        p->openSource = source;
    }
    TraceHook::Emit("popup_open", {{"popup", "GetPremPopup"}, {"source", source}});
}

void MainMenuCanvas::GetCrystalsCoinsAnimation(const std::string& type, GameObject& goPlace) {
    if (CanvasHelper* helper = _canvasHelper.Get()) helper->GetCrystalsCoinsDropAnimation(type, goPlace);
}

void MainMenuCanvas::UpdateAutoSaveTimer() {
    // Each call moves the deadline instead of adding a second one. With the default of 20, a call
    // at time 100 sets 120 and another at 110 moves it to 130, so the two share one save.
    nextSaveTime = Time() + saveTimer;
}

void MainMenuCanvas::OpenSettings() {
    // settings_ resolves for as long as the screen exists, so a second tap on the gear does
    // nothing.
    if (settings_.Get() != nullptr || !settingsScreen) return;
    settings_ = &settingsScreen->Instantiate(GetGameObject().GetEngine(), &GetTransform());
    TraceHook::Emit("popup_open", {{"popup", "Settings"}});
}

void MainMenuCanvas::BackPressed() {
    // The settings screen takes back itself (its close control); nothing more to do here.
    if (settings_.Get() != nullptr) return;
    // A question already marked for destruction counts as closed, so another back press can open a
    // new one instead of closing the old one twice.
    if (GameObject* open = quitQuestion_.Get(); open != nullptr && !open->IsDestroyRequested()) {
        if (auto* close = open->GetComponent<InfoPopupCloseOnClick>()) close->CloseClick();
        return;
    }
    if (!quitQuestionPopup) return;
    Engine& engine = GetGameObject().GetEngine();
    GameObject& black = blackBg->Instantiate(engine, &GetTransform());
    GameObject& popup = quitQuestionPopup->Instantiate(engine, &GetTransform());
    ShopPopupBlack::Pair(black, popup);
    // Remembering the popup is what lets the next back press find it and close it.
    quitQuestion_ = &popup;
    TraceHook::Emit("popup_open", {{"popup", "QuitQuestion"}});
}

void MainMenuCanvas::Register(ComponentRegistry& registry) {
    if (registry.Contains("MainMenuCanvas")) return;
    registry.Register<MainMenuCanvas>("MainMenuCanvas")
        .Field("blackBg", &MainMenuCanvas::blackBg)
        .Field("getPremiumPopup", &MainMenuCanvas::getPremiumPopup)
        .Field("premiumPurchasedPopup", &MainMenuCanvas::premiumPurchasedPopup)
        .Field("quitQuestionPopup", &MainMenuCanvas::quitQuestionPopup)
        .Field("settingsScreen", &MainMenuCanvas::settingsScreen)
        .Field("saveTimer", &MainMenuCanvas::saveTimer)
        .Operation("PurchasePremium", &MainMenuCanvas::PurchasePremium)
        .Operation("SimpleMessage", &MainMenuCanvas::SimpleMessage)
        .Operation("MessageAdsNotReadyYet", &MainMenuCanvas::MessageAdsNotReadyYet)
        .Operation("UpdateAutoSaveTimer", &MainMenuCanvas::UpdateAutoSaveTimer)
        .Operation("BackPressed", &MainMenuCanvas::BackPressed)
        .Operation("OpenSettings", &MainMenuCanvas::OpenSettings);
}

}  // namespace bw
