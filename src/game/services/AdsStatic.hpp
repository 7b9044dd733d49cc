#pragma once

#include <optional>
#include <string>

#include "engine/events/Event.hpp"
#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "platform/ads/RewardedVideoListener.hpp"

namespace bw {

class AdNetwork;
class ComponentRegistry;

// The game's one door to the ad network: the top banner, interstitials, rewarded videos tagged with
// the placement that asked for them, and the interstitial deadline. A single instance per process
// outlives scene loads; a second one destroys itself.
class AdsStatic final : public Behaviour, public RewardedVideoListener {
public:
    using RewardedClosedAction = Event<bool, const std::string&>;

    static AdsStatic* Instance() { return instance_.Get(); }
    // The process's ad network (the platform stand-in).
    static AdNetwork& Network();
    // The application key of this build.
    static const char* AppKey();

    // Game time before which no level-start interstitial is shown; starts at 0.
    double nextInterstitial = 0;
    std::optional<std::string> nowShowingRewarded;
    // Never reset, also not when the banner is removed.
    bool showingBanner = false;
    // (finished, placement tag)
    RewardedClosedAction RewardedClosed;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitAds(bool hasConsent);
    void ShowTopBanner();
    bool CanShowBanner() const;
    void DestroyBanner();
    // "showing" or "not-ready".
    std::string ShowInterstitial();
    bool CanSHowInterstitial() const;
    std::string ShowRewarded(const std::string& type);
    bool CanShowRewarded() const;
    bool CanShowNonSkippAble() const;

    void onRewardedVideoClosed(bool finished) override;

    static void Register(ComponentRegistry& registry);

private:
    static Ref<AdsStatic> instance_;
    bool listening_ = false;
};

}  // namespace bw
