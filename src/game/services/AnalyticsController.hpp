#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/time/AsyncResult.hpp"
#include "platform/analytics/AnalyticsEvent.hpp"
#include "platform/analytics/DependencyStatus.hpp"
#include "platform/analytics/RemoteSettingsFile.hpp"

namespace bw {

class AnalyticsService;
class MainThreadQueue;
class ComponentRegistry;

// The game's side of the analytics, messaging and remote-settings service: the single instance that
// starts it, knows whether it is ready and applies the remote values to Config. Events of the game
// go through Log*, which send nothing while the service is not loaded.
//
// The start-up continuation and FetchComplete run on the service's worker thread; they write only
// analyticsLoaded and the four remote Config fields, all single-word atomics.
class AnalyticsController final : public Behaviour {
public:
    // What remote values may be; others keep the field's value, with a warning.
    static constexpr std::int64_t kMaxLives = 100;
    static constexpr std::int64_t kMaxListLength = 1000;
    static constexpr std::int64_t kMaxTimerSeconds = 24 * 60 * 60;
    static constexpr const char* kLivesKey = "campaign_lives_to_resurrect";
    static constexpr const char* kLastPlayedKey = "last_played_list_length";
    static constexpr const char* kInterstitialKey = "interstitial_timer";
    static constexpr const char* kAfterRewardedKey = "next_interstitial_after_rewarded";

    // The live instance, or null (none made yet, or it was destroyed).
    static AnalyticsController* Instance() { return instance_.Get(); }
    // The process's analytics service (the platform stand-in).
    static AnalyticsService& Service();

    std::atomic<bool> analyticsLoaded{false};

    void Awake() override;
    // Starts the service (below), unless StartUp already did.
    void Start() override;
    // The start-up: the dependency check, then on success the remote settings. For a boot step that
    // wants the service ready before the first frame; later calls do nothing.
    void StartUp();
    void OnDestroy() override;

    // Publishes the Config values as remote defaults and starts the fetch.
    void InitializeRemoteConfig();
    AsyncResult<RemoteValues> FetchDataAsync();
    // The fetch's completion step: logs the outcome and, on success, applies the values. A remote
    // count that is not a decimal whole number stops it with std::invalid_argument at that key.
    void FetchComplete(const AsyncResult<RemoteValues>& task);
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const std::string& from);

    // Whether an instance exists and the service is loaded.
    static bool Ready();
    // Each sends only when Ready(); a failure of the service propagates to the caller.
    static void LogEvent(const std::string& name, std::vector<AnalyticsParam> params = {});
    static void LogLevelStart(int levelId);
    static void LogLevelEnd(int levelId, const std::string& type);
    // The service's level-end event with the caller's own parameters.
    static void LogLevelEnd(std::vector<AnalyticsParam> params);

    static void Register(ComponentRegistry& registry);

private:
    void DependenciesChecked(DependencyStatus status);

    static Ref<AnalyticsController> instance_;
    bool subscribed_ = false;
    bool started_ = false;
    MainThreadQueue* mainThread_ = nullptr;
    Ref<AnalyticsController> self_;  // made on the main thread, copied by the continuation
};

}  // namespace bw
