#pragma once

#include <atomic>
#include <cstdint>

#include <glm/vec4.hpp>

namespace bw {

// Process-wide tunables, set to their defaults before first use.
//
// Plain fields, main thread only:
//   debugMode                   false
//   dieTimer                    10 s, the death popup countdown
//   redColor                    (236, 67, 67, 255) / 255, unaffordable price text
//   policeCanFindAfterLastFind  5 s, pause before a guard can detect again
//
// Remote settings: written once per process by the analytics service's worker thread and read on the
// main thread, hence atomics behind accessors (relaxed; publishing them together with other state
// is the writer's business):
//   CampaignLivesToResurrect()       1, revives per attempt
//   LastPlayedListLength()           8, length of the recently played list
//   InterstitialTimer()              45 s, gap after a level-start interstitial
//   NextInterstitialAfterRewarded()  25 s, gap after a rewarded video
class Config {
public:
    static constexpr bool kDefaultDebugMode = false;
    static constexpr std::int32_t kDefaultCampaignLivesToResurrect = 1;
    static constexpr std::int32_t kDefaultLastPlayedListLength = 8;
    static constexpr float kDefaultDieTimer = 10.0f;
    static constexpr glm::vec4 kDefaultRedColor{236.0f / 255.0f, 67.0f / 255.0f, 67.0f / 255.0f, 1.0f};
    static constexpr float kDefaultInterstitialTimer = 45.0f;
    static constexpr float kDefaultNextInterstitialAfterRewarded = 25.0f;
    static constexpr float kDefaultPoliceCanFindAfterLastFind = 5.0f;

    Config() = delete;

    static bool debugMode;
    static float dieTimer;
    static glm::vec4 redColor;
    static float policeCanFindAfterLastFind;

    static std::int32_t CampaignLivesToResurrect() {
        return campaignLivesToResurrect_.load(std::memory_order_relaxed);
    }
    static void SetCampaignLivesToResurrect(std::int32_t value) {
        campaignLivesToResurrect_.store(value, std::memory_order_relaxed);
    }
    static std::int32_t LastPlayedListLength() {
        return lastPlayedListLength_.load(std::memory_order_relaxed);
    }
    static void SetLastPlayedListLength(std::int32_t value) {
        lastPlayedListLength_.store(value, std::memory_order_relaxed);
    }
    static float InterstitialTimer() { return interstitialTimer_.load(std::memory_order_relaxed); }
    static void SetInterstitialTimer(float seconds) {
        interstitialTimer_.store(seconds, std::memory_order_relaxed);
    }
    static float NextInterstitialAfterRewarded() {
        return nextInterstitialAfterRewarded_.load(std::memory_order_relaxed);
    }
    static void SetNextInterstitialAfterRewarded(float seconds) {
        nextInterstitialAfterRewarded_.store(seconds, std::memory_order_relaxed);
    }

    // Main thread, with no remote-settings writer running; for tests.
    static void ResetToDefaults();

private:
    static std::atomic<std::int32_t> campaignLivesToResurrect_;
    static std::atomic<std::int32_t> lastPlayedListLength_;
    static std::atomic<float> interstitialTimer_;
    static std::atomic<float> nextInterstitialAfterRewarded_;

    static_assert(std::atomic<std::int32_t>::is_always_lock_free && std::atomic<float>::is_always_lock_free,
                  "remote settings must be single-word stores");
};

}  // namespace bw
