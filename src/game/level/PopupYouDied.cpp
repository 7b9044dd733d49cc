/*
 * Runs the revive offer, from the pop-in through a countdown to either a revive or the results.
 * The countdown starts only when the opening animation ends; the filling ring decides the timeout,
 * while `Update` merely writes the digits. `timerIsSkipped` is the shared switch: each path that
 * settles or suspends the offer sets it, and the ring's completion then does nothing. With a
 * video, the thief is revived first and the popup closes when the video does; with premium, the
 * popup closes and the director revives after a delay.
 */
#include "game/level/PopupYouDied.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/log/DebugLog.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/time/Clock.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTweens.hpp"
#include "game/core/Config.hpp"
#include "game/level/GetPremPopup.hpp"
#include "game/level/MainCanvas.hpp"
#include "game/level/SceneDirector.hpp"
#include "game/progress/PlayerStats.hpp"
#include "game/services/AdsStatic.hpp"
#include "game/ui/CanvasHelper.hpp"
#include "game/ui/InfoPopupCloseOnClick.hpp"

namespace bw {

void PopupYouDied::Start() {
    OpenAnimated(true);
    // With premium the revive costs no video, so the ad icon and the premium offer have no
    // purpose.
    if (PlayerStats::HasPremium()) HidePremWidgets();
    PlayerStats::PremPurchased.Add(this, &PopupYouDied::PremPurchased);
    if (AdsStatic* ads = AdsStatic::Instance()) {
        ads->RewardedClosed.Add(this, &PopupYouDied::RewardedClosedAct);
        subscribedAds_ = true;
    }
    TraceHook::Emit("popup_open", [&] { return nlohmann::ordered_json{{"popup", "PopupYouDied"}}; });
}

void PopupYouDied::OnDestroy() {
    PlayerStats::PremPurchased.Remove(this, &PopupYouDied::PremPurchased);
    // The service is asked for again rather than kept, since it may no longer exist when the popup
    // is destroyed.
    if (subscribedAds_)
        if (AdsStatic* ads = AdsStatic::Instance())
            ads->RewardedClosed.Remove(this, &PopupYouDied::RewardedClosedAct);
}

void PopupYouDied::OnOpenAnimationComplete() {
    // Taken here and not in `Start`, so the pop-in time is not deducted from the player's ten
    // seconds.
    startTime = Time();
    countdownStarted_ = true;
    Image* ring = missing_.Need(imageToFill.Get(), "imageToFill", "the countdown");
    // Without the ring there is no timeout: the digits still count, but the offer waits for a
    // button.
    if (ring == nullptr) return;
    Ref<PopupYouDied> self = this;
    UiTweens::FillAmount(GetGameObject().GetEngine().Tweens(), *ring, 1.0f, kRingSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([self] {
            PopupYouDied* p = self.Get();
            // The ring keeps filling after a choice was made, so its end must check that nobody
            // has decided in the meantime.
            if (p == nullptr || p->timerIsSkipped) return;
            p->timerIsSkipped = true;
            TraceHook::Emit("revive_timeout");
            p->NoResurrect();
        });
}

void PopupYouDied::Update() {
    // Counting from the countdown's start; before it (while the popup pops in) the template's digits
    // stay as they are.
    if (!countdownStarted_) return;
    // Counts the second in progress from 1. At 0.5 s elapsed, `s` is 1; the epsilon keeps exactly
    // 1.0 s in second 1 instead of jumping to 2.
    const int s = static_cast<int>(std::ceil(Time() - startTime - Clock::kEpsilon));
    // Writes only when the second changes, and stops once `s` passes `dieTimer`. With a `dieTimer`
    // of 10, `s` = 1 gives 10, `s` = 10 gives 1, and `s` = 11 writes nothing, so the display does
    // not reach 0.
    if (s != lastSecond && Config::dieTimer >= static_cast<float>(s)) {
        lastSecond = s;
        if (Text* t = secondsToEndText.Get())
            t->SetText(fmt::format("{}", Config::dieTimer - static_cast<float>(s) + 1.0f));
    }
}

void PopupYouDied::ResurrectAdsClick() {
    DebugLog::Log("RESURRECT CLICK");
    if (resAdsBtnPushed) return;
    resAdsBtnPushed = true;
    if (PlayerStats::HasPremium()) {
        AdsResurrect();
        // The director delays this revive by 1.5 s, while the popup's shrink takes 0.3 s. The
        // delayed call belongs to the director, so it outlives the popup.
        if (SceneDirector* d = Director(sceneDirector)) d->Resurrect();
        return;
    }
    AdsStatic* ads = AdsStatic::Instance();
    if (ads == nullptr || !ads->CanShowRewarded()) {
        ShowMessage(mainCanvas, kAdsNotReady);
        return;
    }
    if (SceneDirector* d = Director(sceneDirector)) d->ResurrectPlayer();
    // The thief is back in play: the countdown must not end the attempt any more.
    revivedBeforeVideo_ = true;
    timerIsSkipped = true;
    DebugLog::Log("!!!!!!!  Revive Rewarded !!!!!!! -- RESURRECT");
    // Set before `ShowRewarded`, because `RewardedClosedAct` ignores a close that does not match
    // it.
    nowShowindAds = kRevive;
    if (ads->ShowRewarded(kRevive) != "showing") {
        // No video is running, so the popup is closed here instead of waiting for a close event.
        // The revive already given stands.
        nowShowindAds.reset();
        AdsResurrect();
    }
}

void PopupYouDied::RewardedClosedAct(bool finished, const std::string& type) {
    DebugLog::Log(std::string("AD REWARDED CALLBACK - finished ") + (finished ? "True" : "False"));
    DebugLog::Log("AD REWARDED CALLBACK - type " + type);
    DebugLog::Log("AD REWARDED CALLBACK - nowShowindAds " + nowShowindAds.value_or(""));
    // The event is shared with other listeners, so the type must match this popup's own request.
    // An empty `nowShowindAds` differs from `kRevive` and returns before it is dereferenced.
    if (nowShowindAds != kRevive || type != *nowShowindAds) return;
    // An unfinished video still closes the popup when the thief was revived ahead of it, since the
    // offer has already been used.
    if (!finished && !revivedBeforeVideo_) return;
    nowShowindAds.reset();
    if (finished)
        if (SceneDirector* d = Director(sceneDirector)) d->PlayerWatchedAds("rewarded");
    AdsResurrect();
}

// Only closes the popup and its dark overlay; reviving the thief is left to the caller.
void PopupYouDied::AdsResurrect() {
    DebugLog::Log("RESURRECT IN ADS RES METHOD");
    timerIsSkipped = true;
    CloseAnimated(true);
}

// Reached from the decline button and from the timeout. The results open only after the 0.3 s
// shrink, so the two popups do not animate over each other.
void PopupYouDied::NoResurrect() {
    timerIsSkipped = true;
    Ref<PopupYouDied> self = this;
    TransformTweens::ScaleUniform(GetGameObject().GetEngine().Tweens(), GetTransform(), kHiddenScale,
                                  kCloseTime)
        .OnComplete([self] {
            if (PopupYouDied* p = self.Get())
                if (SceneDirector* d = p->Director(p->sceneDirector)) d->EndGamePopup();
        });
}

void PopupYouDied::GetPremiumPopup() {
    // Stops the timeout from ending the attempt while the player looks at the premium offer. It is
    // not turned back on afterwards.
    timerIsSkipped = true;
    GameObject* black = nullptr;
    GameObject* offer =
        OpenOnHud(mainCanvas, blackPrefab, "blackPrefab", popUpGetPremPrefab, "popUpGetPremPrefab", &black);
    if (offer == nullptr) return;
    if (GetPremPopup* p = offer->GetComponent<GetPremPopup>()) {
        p->black = black;
        p->inGameMode = true;
        p->openSource = "die_popup";
    }
}

void PopupYouDied::HidePremWidgets() {
    if (GameObject* icon = iconAds.Get()) icon->SetActive(false);
    if (Button* b = getPremButton.Get()) b->GetGameObject().SetActive(false);
}

// The popup stays open after the purchase; a revive click that follows takes the premium branch
// and needs no video.
void PopupYouDied::PremPurchased() {
    HidePremWidgets();
    GameObject* black = nullptr;
    GameObject* notice =
        OpenOnHud(mainCanvas, blackPrefab, "blackPrefab", premActivatedPrefab, "premActivatedPrefab", &black);
    if (notice == nullptr) return;
    if (auto* close = notice->GetComponent<InfoPopupCloseOnClick>()) close->closeWith = black;
}

void PopupYouDied::Register(ComponentRegistry& registry) {
    if (registry.Contains("PopupYouDied")) return;
    registry.Register<PopupYouDied>("PopupYouDied")
        .Field("blackPrefab", &PopupYouDied::blackPrefab)
        .Field("imageToFill", &PopupYouDied::imageToFill)
        .Field("noButton", &PopupYouDied::noButton)
        .Field("yesAdsButton", &PopupYouDied::yesAdsButton)
        .Field("getPremButton", &PopupYouDied::getPremButton)
        .Field("iconAds", &PopupYouDied::iconAds)
        .Field("secondsToEndText", &PopupYouDied::secondsToEndText)
        .Field("popUpGetPremPrefab", &PopupYouDied::popUpGetPremPrefab)
        .Field("premActivatedPrefab", &PopupYouDied::premActivatedPrefab)
        .Operation("ResurrectAdsClick", &PopupYouDied::ResurrectAdsClick)
        .Operation("NoResurrect", &PopupYouDied::NoResurrect)
        .Operation("GetPremiumPopup", &PopupYouDied::GetPremiumPopup);
}

}  // namespace bw
