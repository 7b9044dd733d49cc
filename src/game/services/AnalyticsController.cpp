/*
 * Starts the analytics service, fetches remote settings, copies those that pass a range check into
 * Config, and forwards game events once the service is loaded. StartUp runs on the main thread and
 * requests the dependency check; DependenciesChecked and FetchComplete then follow as
 * continuations on the service's worker thread. Subscribing to messages is posted back to the main
 * thread. The continuations hold a plain this, so OnDestroy waits for the workers before the
 * object goes away.
 */
#include "game/services/AnalyticsController.hpp"

#include <charconv>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/log/DebugLog.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "game/core/Config.hpp"
#include "platform/MainThreadQueue.hpp"
#include "platform/MainThreadQueueSystem.hpp"
#include "platform/analytics/AnalyticsService.hpp"

namespace bw {

Ref<AnalyticsController> AnalyticsController::instance_;

namespace {

// As the remote-config client parses a count: optional blanks and sign around decimal digits.
std::int32_t ParseDecimal(const std::string& text, const char* key) {
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    std::size_t end = text.find_last_not_of(" \t\r\n");
    // Testing begin is enough: a text with a non-blank character has both positions, an empty or
    // blank one has neither.
    if (begin == std::string::npos)
        throw std::invalid_argument(fmt::format("format error: \"{}\" is empty", key));
    // from_chars accepts a minus sign but no plus, so the plus is stepped over by hand.
    if (text[begin] == '+') ++begin;
    std::int32_t value = 0;
    const char* first = text.data() + begin;
    // end is the index of the last non-blank character, hence the + 1. For " +12 " begin moves
    // from 1 to 2 and end is 3, so the characters at 2 and 3 are parsed and give 12.
    const char* last = text.data() + end + 1;
    const auto [stop, error] = std::from_chars(first, last, value);
    // A number too large for 32 bits sets error. Trailing characters show up as stop != last:
    // "3.5" stops at the point and is refused.
    if (error != std::errc() || stop != last)
        throw std::invalid_argument(
            fmt::format("format error: \"{}\" is \"{}\", not a whole number", key, text));
    return value;
}

// An absent result becomes the same exception type that ParseDecimal throws, so FetchComplete
// fails in one way for both kinds of setting.
std::int64_t ReadInt64(const AnalyticsService& service, const char* key) {
    if (const auto value = service.GetInt64(key)) return *value;
    throw std::invalid_argument(fmt::format("format error: \"{}\" is not a whole number", key));
}

// A remote value outside what the game can use (negative revives, a negative list length or timer)
// is not applied: the field keeps its value and the log says why.
bool InRange(std::int64_t value, std::int64_t low, std::int64_t high, const char* key,
             const std::string& kept) {
    // Both bounds are inclusive: with 0..100, a value of 100 is accepted and 101 is refused. The
    // kept text serves only the log; leaving the field alone is up to the caller, which skips its
    // setter on false.
    if (value >= low && value <= high) return true;
    DebugLog::Warning("Remote setting \"{}\" is {}, outside {}..{}; keeping {}", key, value, low, high, kept);
    return false;
}

}  // namespace

AnalyticsService& AnalyticsController::Service() {
    // Built on the first call and kept until the process ends, so it outlives every controller
    // that uses it.
    static AnalyticsService service;
    return service;
}

void AnalyticsController::Awake() {
    // A second controller (the boot scene loaded again) gives way to the live one.
    if (instance_ && instance_.Get() != this) {
        GetGameObject().GetEngine().Destroy(GetGameObject());
        return;
    }
    instance_ = this;
    GetGameObject().GetEngine().DontDestroyOnLoad(GetGameObject());
}

void AnalyticsController::Start() {
    StartUp();
}

void AnalyticsController::StartUp() {
    // A duplicate must not start the service, and started_ makes Start a no-op when a boot step
    // has already called StartUp. The flag is set before the check is requested, so a repeated
    // call cannot request a second one.
    if (instance_.Get() != this || started_) return;
    started_ = true;
    AnalyticsService& service = Service();
    // self_ and mainThread_ have to be set before CheckDependencies, because DependenciesChecked
    // reads both on the worker thread.
    self_ = this;
    mainThread_ = &MainThreadQueueSystem::Of(GetGameObject().GetEngine()).Queue();
    // The rest runs as the check's continuation, on the service's worker thread.
    service.CheckDependencies([this, &service](const AsyncResult<DependencyStatus>& result) {
        service.SetCollectionEnabled(true);
        // A failed check is turned into the Error status, so it ends in the same log line as any
        // other status but Available.
        DependenciesChecked(result.Failed() ? DependencyStatus::Error : result.Get());
    });
}

void AnalyticsController::DependenciesChecked(DependencyStatus status) {
    if (status != DependencyStatus::Available) {
        DebugLog::Error("Could not resolve all analytics dependencies: {}", ToString(status));
        return;
    }
    // The messaging events belong to the main thread: subscribe there.
    mainThread_->Post([self = self_] {
        // The controller may be destroyed before the queue gets to this; the copied Ref then gives
        // null, where a captured this would dangle. subscribed_ is read and written only on the
        // main thread, so it needs no atomic.
        AnalyticsController* c = self.Get();
        if (c == nullptr || c->subscribed_) return;
        c->subscribed_ = true;
        Service().TokenReceived.Add(c, &AnalyticsController::OnTokenReceived);
        Service().MessageReceived.Add(c, &AnalyticsController::OnMessageReceived);
    });
    // Set before the fetch begins: events can be sent while remote settings are still on their
    // way, and also if the fetch fails.
    analyticsLoaded = true;
    InitializeRemoteConfig();
}

void AnalyticsController::OnDestroy() {
    // A duplicate never started or subscribed, and it must not clear the reference to the live
    // instance.
    if (instance_.Get() != this) return;
    // The continuations use this object: let the running ones end first (a pending fetch has none).
    if (started_) Service().WaitForWorkers();
    if (subscribed_) {
        Service().TokenReceived.Remove(this, &AnalyticsController::OnTokenReceived);
        Service().MessageReceived.Remove(this, &AnalyticsController::OnMessageReceived);
    }
    instance_.Reset();
}

void AnalyticsController::InitializeRemoteConfig() {
    // The explicit types choose the kind of each default, whole number or double, and the brace
    // form compiles only where the conversion cannot narrow.
    Service().SetDefaults({
        {kLivesKey, std::int64_t{Config::CampaignLivesToResurrect()}},
        {kLastPlayedKey, std::int64_t{Config::LastPlayedListLength()}},
        {kInterstitialKey, double{Config::InterstitialTimer()}},
        {kAfterRewardedKey, double{Config::NextInterstitialAfterRewarded()}},
    });
    DebugLog::Log("Remote config ready!");
    FetchDataAsync();
}

AsyncResult<RemoteValues> AnalyticsController::FetchDataAsync() {
    DebugLog::Log("Fetching data...");
    // The values reach Config through FetchComplete, which is why InitializeRemoteConfig can
    // ignore the returned result.
    return Service().FetchRemoteSettings(
        0, [this](const AsyncResult<RemoteValues>& task) { FetchComplete(task); });
}

void AnalyticsController::FetchComplete(const AsyncResult<RemoteValues>& task) {
    // The stand-in's tasks are never cancelled; a failed one is the faulted kind.
    if (task.Failed()) {
        DebugLog::Log("Fetch encountered an error.");
    } else if (task.IsDone()) {
        DebugLog::Log("Fetch completed successfully!");
    }
    AnalyticsService& service = Service();
    // The task above only chooses a log line. Whether values are applied depends on this status:
    // anything but Success returns before Config is touched.
    const RemoteFetchInfo info = service.LastFetchInfo();
    switch (info.status) {
        case FetchStatus::Pending:
            DebugLog::Log("Latest Fetch call still pending.");
            return;
        case FetchStatus::Failure:
            if (info.reason == FetchFailureReason::Throttled) {
                DebugLog::Log("Fetch throttled until " + std::to_string(info.throttledEndTime));
            } else if (info.reason == FetchFailureReason::Error) {
                DebugLog::Log("Fetch failed for unknown reason");
            }
            return;
        case FetchStatus::Success:
            break;
        case FetchStatus::None:
            return;
    }
    // Comes before the reads below, which are meant to see the newly fetched values.
    service.ActivateFetched();
    DebugLog::Log(fmt::format("Remote data loaded and ready (last fetch time {}).", info.fetchTime));
    // A missing key becomes an empty text, which ParseDecimal refuses by throwing. Settings are
    // applied one by one, so an exception leaves the earlier ones applied and the later ones
    // unread. An out-of-range value does not stop the sequence: lives of "150" exceed 100, are
    // logged and skipped, and the list length is read next.
    const std::int32_t lives = ParseDecimal(service.GetValue(kLivesKey).value_or(""), kLivesKey);
    if (InRange(lives, 0, kMaxLives, kLivesKey, std::to_string(Config::CampaignLivesToResurrect())))
        Config::SetCampaignLivesToResurrect(lives);
    const std::int32_t length = ParseDecimal(service.GetValue(kLastPlayedKey).value_or(""), kLastPlayedKey);
    if (InRange(length, 0, kMaxListLength, kLastPlayedKey, std::to_string(Config::LastPlayedListLength())))
        Config::SetLastPlayedListLength(length);
    // Timers are read as whole numbers and stored as float. The upper limit of 86400 is far below
    // 2^24, so the conversion is exact for every accepted value.
    const std::int64_t gap = ReadInt64(service, kInterstitialKey);
    if (InRange(gap, 0, kMaxTimerSeconds, kInterstitialKey, fmt::format("{}", Config::InterstitialTimer())))
        Config::SetInterstitialTimer(static_cast<float>(gap));
    const std::int64_t afterRewarded = ReadInt64(service, kAfterRewardedKey);
    if (InRange(afterRewarded, 0, kMaxTimerSeconds, kAfterRewardedKey,
                fmt::format("{}", Config::NextInterstitialAfterRewarded())))
        Config::SetNextInterstitialAfterRewarded(static_cast<float>(afterRewarded));
}

// The parameter is left unnamed because only the arrival is logged, not the token itself.
void AnalyticsController::OnTokenReceived(const std::string& /*token*/) {
    DebugLog::Log("Received a registration token");
}

void AnalyticsController::OnMessageReceived(const std::string& from) {
    DebugLog::Log("Received a new message from: " + from);
}

// Null covers the time before Awake and after OnDestroy. The flag is atomic because the worker
// thread sets it while game code reads it here.
bool AnalyticsController::Ready() {
    const AnalyticsController* c = Instance();
    return c != nullptr && c->analyticsLoaded.load();
}

void AnalyticsController::LogEvent(const std::string& name, std::vector<AnalyticsParam> params) {
    // An event logged before the service is loaded is dropped, not queued for later.
    if (Ready()) Service().LogEvent(name, std::move(params));
}

void AnalyticsController::LogLevelStart(int levelId) {
    if (Ready()) Service().LogLevelStart(levelId);
}

void AnalyticsController::LogLevelEnd(int levelId, const std::string& type) {
    if (Ready()) Service().LogLevelEnd(levelId, type);
}

void AnalyticsController::LogLevelEnd(std::vector<AnalyticsParam> params) {
    // Unlike the overload with an id and a type, this goes through the general LogEvent under the
    // service's own level-end name.
    if (Ready()) Service().LogEvent(AnalyticsService::kLevelEnd, std::move(params));
}

void AnalyticsController::Register(ComponentRegistry& registry) {
    // Makes a repeated call harmless: the type is registered once per registry.
    if (registry.Contains("AnalyticsController")) return;
    registry.Register<AnalyticsController>("AnalyticsController");
}

}  // namespace bw
