/*
 * Runs the results popup from its opening to the way out of the level. `Start` fills the texts,
 * plays the earned stars and subscribes to the premium and rewarded-video events; `OnDestroy`
 * undoes those subscriptions. The player first answers the coin offer, and `GetMultipleCoins` then
 * swaps the offer for the exit buttons, which pass the choice to the director. A video's reward is
 * not given on the click: `nowShowindAds` remembers what was asked for, and `RewardedClosedAct`
 * grants it when the video closes finished.
 */
#include "game/level/PopUpGameResults.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/GetPremPopup.hpp"
#include "game/level/MainCanvas.hpp"
#include "game/level/SceneDirector.hpp"
#include "game/progress/PlayerStats.hpp"
#include "game/services/AdsStatic.hpp"
#include "game/ui/CanvasHelper.hpp"
#include "game/ui/InfoPopupCloseOnClick.hpp"

namespace bw {

namespace {

// Seconds before the first star. Longer than the popup's own 0.45 s pop-in, which starts in the
// same `Start`, so the stars come after the popup is fully open.
constexpr double kFirstStarWait = 0.8;
constexpr double kNextStarWait = 0.2;

template <class T>
void Show(const Ref<T>& r, bool shown) {
    // A reference that is unset or whose target is gone is skipped, so a template may leave out
    // widgets.
    if (T* c = r.Get()) c->GetGameObject().SetActive(shown);
}
void Show(const Ref<GameObject>& r, bool shown) {
    if (GameObject* o = r.Get()) o->SetActive(shown);
}

}  // namespace

void PopUpGameResults::Start() {
    if (PlayerStats::HasPremium()) {
        HideAdsIcons();
    } else {
        Show(getPremiumBtn, true);
    }
    OpenAnimated(true);
    for (const auto& star : stars) {
        if (GameObject* s = star.Get()) {
            // Zero scale matters as well as being inactive: `AppendStar` activates an earned star
            // at once, and the scale keeps it invisible until its turn in the sequence.
            s->GetTransform().SetLocalScale(glm::vec3(0));
            s->SetActive(false);
        }
    }
    if (Text* t = coinsText.Get())
        t->SetText(std::to_string(coinsCollected) + "/" + std::to_string(maxLvlCoins));
    if (Text* t = alarmsText.Get()) t->SetText(std::to_string(alarmsAffected));

    if (levelCompleted) {
        Show(loseSmile, false);
        Show(levelLoseText, false);
        starsSequence = GetGameObject().GetEngine().Tweens().CreateSequence(Ref<Object>(&GetGameObject()));
        for (int i = 0; i < 3 && i < static_cast<int>(stars.size()); ++i) {
            // The first star is shown for any won level; star `i` after it needs a rating above
            // `i`. With a rating of 2, index 1 passes (2 > 1) and index 2 stops the loop, so two
            // stars play.
            if (i > 0 && starsRating <= i) break;
            if (GameObject* s = stars[i].Get()) AppendStar(*s, i == 0 ? kFirstStarWait : kNextStarWait);
        }
    } else {
        // A lost level shows no stars, not even the gray places for them.
        for (const auto& g : grayStars) Show(g, false);
        Show(levelCompletedText, false);
    }

    PlayerStats::PremPurchased.Add(this, &PopUpGameResults::PremPurchased);
    if (AdsStatic* ads = AdsStatic::Instance()) {
        ads->RewardedClosed.Add(this, &PopUpGameResults::RewardedClosedAct);
        // Remembers that a service existed at this point, so `OnDestroy` removes the handler only
        // if it was added.
        subscribedAds_ = true;
    }
    TraceHook::Emit("popup_open", [&] {
        return nlohmann::ordered_json{{"popup", "PopUpGameResults"}, {"levelCompleted", levelCompleted},
                                      {"starsRating", starsRating},  {"coinsCollected", coinsCollected},
                                      {"maxLvlCoins", maxLvlCoins},  {"alarmsAffected", alarmsAffected}};
    });
}

// Adds one star's steps to the end of the shared sequence: wait, sound, grow to 1.4 in 0.3 s,
// settle to 1.0 in 0.2 s. With three stars the sounds fall at 0.8, 1.5 and 2.2 s, and the last
// star settles at 2.7 s.
void PopUpGameResults::AppendStar(GameObject& star, double wait) {
    star.SetActive(true);
    TweenManager& tweens = GetGameObject().GetEngine().Tweens();
    Ref<AudioSource> sound = starSound;
    starsSequence.AppendInterval(wait)
        .AppendCallback([sound, name = star.Name()] {
            if (AudioSource* s = sound.Get()) s->Play();
            TraceHook::Emit("star", [&] { return nlohmann::ordered_json{{"star", name}}; });
        })
        .Append(TransformTweens::ScaleUniform(tweens, star.GetTransform(), 1.4f, 0.3))
        .Append(TransformTweens::ScaleUniform(tweens, star.GetTransform(), 1.0f, 0.2));
}

void PopUpGameResults::OnDestroy() {
    PlayerStats::PremPurchased.Remove(this, &PopUpGameResults::PremPurchased);
    if (subscribedAds_)
        if (AdsStatic* ads = AdsStatic::Instance())
            ads->RewardedClosed.Remove(this, &PopUpGameResults::RewardedClosedAct);
}

void PopUpGameResults::GetXCoinsClick() {
    if (PlayerStats::HasPremium()) {
        // Premium players get the doubling directly, with no video.
        GetMultipleCoins(2);
        return;
    }
    AdsStatic* ads = AdsStatic::Instance();
    if (ads == nullptr || !ads->CanShowRewarded()) {
        ShowMessage(mainCanvas, kAdsNotReady);
        return;
    }
    DebugLog::Log("!!!!!!!!! Coins Rewarded !!!!!!!!!!!!");
    // Set before the video is requested, so that a close reported during the call already finds
    // what it was for.
    nowShowindAds = kIncreaseCoins;
    ads->ShowRewarded(kIncreaseCoins);
}

// Multiplier 0 gives no coins and only moves the popup on to its exit buttons. The refusal is then
// counted and saved.
void PopUpGameResults::DontMultipleCoins() {
    GetMultipleCoins(0);
    ++PlayerStats::x2coinsNotWatched;
    PlayerStats::SaveProgress(false);
}

// Closes the coin offer, taken or refused, and reveals the exits. A positive `mult` is the total
// factor, so 2 doubles the level's coins; the director ignores a second request.
void PopUpGameResults::GetMultipleCoins(int mult) {
    Show(doYouWant2x, false);
    if (mult > 0) {
        Show(extraCoinsAdded, true);
        if (SceneDirector* d = Director(sceneDirector)) d->MultiplicateCoins(mult);
    }
    Show(get2xCoinsBtn, false);
    Show(no2xCoinsBtn, false);
    // After a win the exits are next level and menu; after a loss they are skip and restart.
    Show(levelCompleted ? nextLevelBtn : skipLevelBtn, true);
    Show(levelCompleted ? backToMenuBtn : restartLevelBtn, true);
    TraceHook::Emit("coins_offer_closed", [&] {
        return nlohmann::ordered_json{{"mult", mult}, {"coins", PlayerStats::Coins()}};
    });
}

void PopUpGameResults::NextLevel() {
    if (SceneDirector* d = Director(sceneDirector)) d->NextLevel();
}
void PopUpGameResults::RestartLevel() {
    if (SceneDirector* d = Director(sceneDirector)) d->RestartLevel();
}
void PopUpGameResults::BackToMenu() {
    if (SceneDirector* d = Director(sceneDirector)) d->BackToMenu();
}

void PopUpGameResults::SkipLevel() {
    if (PlayerStats::HasPremium()) {
        NextLevel();
        return;
    }
    AdsStatic* ads = AdsStatic::Instance();
    if (ads == nullptr || !ads->CanShowRewarded()) {
        ShowMessage(mainCanvas, kAdsNotReady);
        return;
    }
    DebugLog::Log("!!!!!!!!  Skip Lvl Rewarded !!!!!!!!!!");
    nowShowindAds = kSkipLevel;
    ads->ShowRewarded(kSkipLevel);
}

void PopUpGameResults::RewardedClosedAct(bool finished, const std::string& /*type*/) {
    // An unfinished video earns nothing. The offer's buttons have not been hidden, so the player
    // can choose again.
    if (!finished) return;
    if (nowShowindAds == kIncreaseCoins) {
        // Cleared before the reward is given, so a repeated close event cannot grant it twice.
        nowShowindAds.reset();
        if (SceneDirector* d = Director(sceneDirector)) d->PlayerWatchedAds("rewarded");
        ++PlayerStats::x2coinsWatched;
        GetMultipleCoins(2);
    } else if (nowShowindAds == kSkipLevel) {
        nowShowindAds.reset();
        if (SceneDirector* d = Director(sceneDirector)) {
            // The watched video is counted before the level is left, while this level's director
            // is still in place.
            d->PlayerWatchedAds("rewarded");
            d->NextLevel();
        }
    }
}

void PopUpGameResults::GetPremiumPopup() {
    GameObject* black = nullptr;
    GameObject* offer = OpenOnHud(mainCanvas, popUpGetPremBlackPrefab, "popUpGetPremBlackPrefab",
                                  popUpGetPremPrefab, "popUpGetPremPrefab", &black);
    if (offer == nullptr) return;
    if (GetPremPopup* p = offer->GetComponent<GetPremPopup>()) {
        // The shade is a separate object beside the offer, not its child, so the offer is given a
        // pointer to it.
        p->black = black;
        p->inGameMode = true;
        p->openSource = "results_popup";
    }
}

void PopUpGameResults::HideAdsIcons() {
    for (const auto& icon : adsIconToHideWithPrem) Show(icon, false);
    Show(getPremiumBtn, false);
}

// Called by the purchase event, wherever the purchase was made, while this popup exists. It
// removes the ad marks first, so they go even if the notice cannot be opened.
void PopUpGameResults::PremPurchased() {
    HideAdsIcons();
    GameObject* black = nullptr;
    GameObject* notice = OpenOnHud(mainCanvas, popUpGetPremBlackPrefab, "popUpGetPremBlackPrefab",
                                   premActivatedPrefab, "premActivatedPrefab", &black);
    if (notice == nullptr) return;
    if (auto* close = notice->GetComponent<InfoPopupCloseOnClick>()) close->closeWith = black;
}

void PopUpGameResults::Register(ComponentRegistry& registry) {
    if (registry.Contains("PopUpGameResults")) return;
    // The strings are the keys by which stored templates refer to members. The director, the HUD
    // and the level's numbers are not listed, because the director assigns them in code.
    registry.Register<PopUpGameResults>("PopUpGameResults")
        .Field("blackPrefab", &PopUpGameResults::blackPrefab)
        .Field("stars", &PopUpGameResults::stars)
        .Field("grayStars", &PopUpGameResults::grayStars)
        .Field("loseSmile", &PopUpGameResults::loseSmile)
        .Field("levelCompletedText", &PopUpGameResults::levelCompletedText)
        .Field("levelLoseText", &PopUpGameResults::levelLoseText)
        .Field("doYouWant2x", &PopUpGameResults::doYouWant2x)
        .Field("extraCoinsAdded", &PopUpGameResults::extraCoinsAdded)
        .Field("coinsText", &PopUpGameResults::coinsText)
        .Field("alarmsText", &PopUpGameResults::alarmsText)
        .Field("get2xCoinsBtn", &PopUpGameResults::get2xCoinsBtn)
        .Field("no2xCoinsBtn", &PopUpGameResults::no2xCoinsBtn)
        .Field("skipLevelBtn", &PopUpGameResults::skipLevelBtn)
        .Field("restartLevelBtn", &PopUpGameResults::restartLevelBtn)
        .Field("nextLevelBtn", &PopUpGameResults::nextLevelBtn)
        .Field("backToMenuBtn", &PopUpGameResults::backToMenuBtn)
        .Field("getPremiumBtn", &PopUpGameResults::getPremiumBtn)
        .Field("popUpGetPremPrefab", &PopUpGameResults::popUpGetPremPrefab)
        .Field("popUpGetPremBlackPrefab", &PopUpGameResults::popUpGetPremBlackPrefab)
        .Field("premActivatedPrefab", &PopUpGameResults::premActivatedPrefab)
        .Field("adsIconToHideWithPrem", &PopUpGameResults::adsIconToHideWithPrem)
        .Field("starSound", &PopUpGameResults::starSound)
        .Operation("GetXCoinsClick", &PopUpGameResults::GetXCoinsClick)
        .Operation("DontMultipleCoins", &PopUpGameResults::DontMultipleCoins)
        .Operation("NextLevel", &PopUpGameResults::NextLevel)
        .Operation("RestartLevel", &PopUpGameResults::RestartLevel)
        .Operation("BackToMenu", &PopUpGameResults::BackToMenu)
        .Operation("SkipLevel", &PopUpGameResults::SkipLevel)
        .Operation("GetPremiumPopup", &PopUpGameResults::GetPremiumPopup);
}

}  // namespace bw
