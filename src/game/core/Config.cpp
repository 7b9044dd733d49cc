/*
 * Holds the storage of the process-wide tunables, each starting from its default constant in the
 * class, and the function that puts them all back.
 */
#include "game/core/Config.hpp"

namespace bw {

// constinit: other static objects may read these during their own initialisation.
constinit bool Config::debugMode = kDefaultDebugMode;
constinit float Config::dieTimer = kDefaultDieTimer;
constinit glm::vec4 Config::redColor = kDefaultRedColor;
constinit float Config::policeCanFindAfterLastFind = kDefaultPoliceCanFindAfterLastFind;

constinit std::atomic<std::int32_t> Config::campaignLivesToResurrect_{kDefaultCampaignLivesToResurrect};
constinit std::atomic<std::int32_t> Config::lastPlayedListLength_{kDefaultLastPlayedListLength};
constinit std::atomic<float> Config::interstitialTimer_{kDefaultInterstitialTimer};
constinit std::atomic<float> Config::nextInterstitialAfterRewarded_{kDefaultNextInterstitialAfterRewarded};

// The defaults are applied in two places, the definitions above and here, so a new tunable needs a
// line in both.
void Config::ResetToDefaults() {
    debugMode = kDefaultDebugMode;
    dieTimer = kDefaultDieTimer;
    redColor = kDefaultRedColor;
    policeCanFindAfterLastFind = kDefaultPoliceCanFindAfterLastFind;
    // Each setter is a separate relaxed store; a remote writer running alongside could leave a
    // mixture of defaults and remote values.
    SetCampaignLivesToResurrect(kDefaultCampaignLivesToResurrect);
    SetLastPlayedListLength(kDefaultLastPlayedListLength);
    SetInterstitialTimer(kDefaultInterstitialTimer);
    SetNextInterstitialAfterRewarded(kDefaultNextInterstitialAfterRewarded);
}

}  // namespace bw
