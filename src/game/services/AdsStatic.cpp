/*
 * Puts the game's ad requests behind the network's readiness checks and passes the end of a
 * rewarded video to the subscribers of RewardedClosed. Awake claims the single instance, Start
 * connects it to the network and to the premium purchase event, and OnDestroy undoes those
 * connections. ShowRewarded keeps the placement tag that the later close callback hands on with
 * the result.
 */
#include "game/services/AdsStatic.hpp"

#include "engine/log/DebugLog.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "game/core/Config.hpp"
#include "game/progress/PlayerStats.hpp"
#include "platform/ads/AdNetwork.hpp"

#ifndef BW_ADS_APP_KEY
#error "BW_ADS_APP_KEY (the ad network's application key) is a build setting"
#endif

namespace bw {

Ref<AdsStatic> AdsStatic::instance_;

AdNetwork& AdsStatic::Network() {
    return AdNetwork::Instance();
}

const char* AdsStatic::AppKey() {
    return BW_ADS_APP_KEY;
}

void AdsStatic::Awake() {
    // Comparing with this keeps the live instance from destroying itself should Awake run on it
    // again.
    if (instance_ && instance_.Get() != this) {
        GetGameObject().GetEngine().Destroy(GetGameObject());
        return;
    }
    instance_ = this;
    GetGameObject().GetEngine().DontDestroyOnLoad(GetGameObject());
}

void AdsStatic::Start() {
    // Without this return a duplicate would take the listener slot from the live instance.
    if (instance_.Get() != this) return;  // on its way out
    Network().SetRewardedVideoListener(this);
    PlayerStats::PremPurchased.Add(this, &AdsStatic::DestroyBanner);
    // Records that both connections were made, so OnDestroy of an object that never got this far
    // removes nothing.
    listening_ = true;
}

void AdsStatic::OnDestroy() {
    if (listening_) {
        // The slot is cleared only while it still holds this object; a listener set later by other
        // code stays in place.
        if (Network().Listener() == this) Network().SetRewardedVideoListener(nullptr);
        PlayerStats::PremPurchased.Remove(this, &AdsStatic::DestroyBanner);
    }
    // A duplicate being destroyed must leave the reference to the live instance alone.
    if (instance_.Get() == this) instance_.Reset();
}

void AdsStatic::InitAds(bool hasConsent) {
    AdNetwork& network = Network();
    network.SetTesting(Config::debugMode);
    network.MuteVideosWhenCallsAreMuted(true);
    network.DisableLocationPermissionCheck();
    network.Initialize(AppKey(), {AdType::Interstitial, AdType::Banner, AdType::Rewarded}, hasConsent);
    TraceHook::Emit("ads_init", {{"consent", hasConsent}, {"testing", Config::debugMode}});
}

void AdsStatic::ShowTopBanner() {
    if (!CanShowBanner()) {
        DebugLog::Log("CAN'T SHOW TOP BANNER");
        return;
    }
    DebugLog::Log("SHOWING TOP BANNER");
    showingBanner = true;
    Network().Show(AdType::Banner);
}

bool AdsStatic::CanShowBanner() const {
    return Network().CanShow(AdType::Banner);
}

void AdsStatic::DestroyBanner() {
    // This also runs as the handler of PremPurchased, when no banner may have been shown yet; the
    // flag skips Hide in that case.
    if (showingBanner) Network().Hide(AdType::Banner);
}

std::string AdsStatic::ShowInterstitial() {
    if (!CanSHowInterstitial()) return "not-ready";
    Network().Show(AdType::Interstitial);
    return "showing";
}

bool AdsStatic::CanSHowInterstitial() const {
    return Network().IsLoaded(AdType::Interstitial) && Network().CanShow(AdType::Interstitial);
}

std::string AdsStatic::ShowRewarded(const std::string& type) {
    if (!CanShowRewarded()) return "not-ready";
    nowShowingRewarded = type;
    // The deadline counts from the start of the video, not from its end: shown at 100 with a gap
    // of 30, it becomes 130. Tag and deadline are set before Show, so they are in place even if
    // the close callback arrives during that call.
    nextInterstitial = Time() + Config::NextInterstitialAfterRewarded();
    TraceHook::Emit("rewarded_show", {{"placement", type}, {"nextInterstitial", nextInterstitial}});
    Network().Show(AdType::Rewarded);
    return "showing";
}

bool AdsStatic::CanShowRewarded() const {
    return Network().IsLoaded(AdType::Rewarded) && Network().CanShow(AdType::Rewarded);
}

bool AdsStatic::CanShowNonSkippAble() const {
    return CanShowRewarded();
}

void AdsStatic::onRewardedVideoClosed(bool finished) {
    // With no subscriber nothing is logged, and the tag stays until the next ShowRewarded
    // overwrites it.
    if (RewardedClosed.Empty()) return;
    // Copied to a local so the log, the trace and the subscribers see the same tag. A close
    // without a recorded show gives an empty one.
    const std::string type = nowShowingRewarded.value_or("");
    DebugLog::Log("ADSTATIC FINISHED " + type);
    TraceHook::Emit("rewarded_closed", {{"finished", finished}, {"placement", type}});
    RewardedClosed.Raise(finished, type);
    nowShowingRewarded.reset();
}

void AdsStatic::Register(ComponentRegistry& registry) {
    if (registry.Contains("AdsStatic")) return;
    registry.Register<AdsStatic>("AdsStatic").Field("nextInterstitial", &AdsStatic::nextInterstitial);
}

}  // namespace bw
