#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/events/Event.hpp"
#include "engine/object/Ref.hpp"
#include "platform/ads/AdRequest.hpp"
#include "platform/ads/AdType.hpp"

namespace bw {

class AdPlaceholder;
class Engine;
class RewardedVideoListener;

// Stand-in for the advertising network SDK. Main thread only, and so are its callbacks.
//
// Nothing is loaded until Initialize has been called, and then everything is, unless the outcome is
// Unready. A full-screen ad (interstitial or rewarded video) is a placeholder built from UI objects
// in the running engine (see AdPlaceholder): it pauses the game while it shows, counts down
// kAdSeconds of real time and has a close control; closing it before the end means not finished.
// With the outcome Finish the placeholder plays to its end by itself, with Close it is closed
// kAutoCloseAfter seconds in, as a player who does not wait would; Interactive leaves it to the
// player. While one full-screen ad shows, no other can be shown.
//
// Every request and every closing is kept in Recorded() and raised on RequestMade.
class AdNetwork {
public:
    static constexpr double kAdSeconds = 5.0;
    static constexpr double kAutoCloseAfter = 1.0;

    static AdNetwork& Instance();

    void SetOutcome(AdOutcome outcome) { outcome_ = outcome; }
    AdOutcome Outcome() const { return outcome_; }

    // Settings the game makes before Initialize.
    void SetTesting(bool testing) { testing_ = testing; }
    bool Testing() const { return testing_; }
    void MuteVideosWhenCallsAreMuted(bool mute) { muteWithCalls_ = mute; }
    bool MutesWithCalls() const { return muteWithCalls_; }
    void DisableLocationPermissionCheck() { locationCheck_ = false; }
    bool ChecksLocationPermission() const { return locationCheck_; }

    void Initialize(const std::string& appKey, const std::vector<AdType>& types, bool hasConsent);
    bool IsInitialized() const { return initialized_; }
    const std::string& AppKey() const { return appKey_; }
    bool HasConsent() const { return consent_; }

    bool IsLoaded(AdType type) const;
    // Loaded, and (for full-screen ads) no other full-screen ad on screen.
    bool CanShow(AdType type) const;
    // Shows the ad when it can be shown; false otherwise (nothing happens).
    bool Show(AdType type);
    // Removes the banner.
    void Hide(AdType type);
    bool BannerShowing() const { return bannerShowing_; }
    // The placeholder of the full-screen ad on screen, or null.
    AdPlaceholder* Showing() const;

    // The single listener of rewarded-video callbacks (null to remove).
    void SetRewardedVideoListener(RewardedVideoListener* listener) { listener_ = listener; }
    RewardedVideoListener* Listener() const { return listener_; }

    // Called by the placeholder when it goes: restores the game's time scale and reports the close.
    void OnPlaceholderClosed(AdType type, bool finished, double previousTimeScale);

    const std::vector<AdRequest>& Recorded() const { return recorded_; }
    Event<const AdRequest&> RequestMade;

    // Back to a new network (tests); the outcome stays.
    void Reset();

private:
    void Record(std::string call, AdType* type, bool result);
    bool TypeInitialised(AdType type) const;

    AdOutcome outcome_ = AdOutcome::Interactive;
    bool testing_ = false;
    bool muteWithCalls_ = false;
    bool locationCheck_ = true;
    bool initialized_ = false;
    bool consent_ = false;
    std::string appKey_;
    std::vector<AdType> types_;
    bool bannerShowing_ = false;
    Ref<AdPlaceholder> placeholder_;
    RewardedVideoListener* listener_ = nullptr;
    std::vector<AdRequest> recorded_;
    std::uint64_t nextSequence_ = 1;
};

}  // namespace bw
