#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/events/Event.hpp"
#include "engine/time/AsyncResult.hpp"
#include "platform/JsonLinesFile.hpp"
#include "platform/WorkerThreads.hpp"
#include "platform/analytics/AnalyticsEvent.hpp"
#include "platform/analytics/DependencyStatus.hpp"
#include "platform/analytics/RemoteFetchInfo.hpp"
#include "platform/analytics/RemoteSettingsFile.hpp"

namespace bw {

// Stand-in for the analytics, messaging and remote-settings service.
//
// Start-up is asynchronous like the real one: CheckDependencies and FetchRemoteSettings complete
// their results on a worker thread and then run the optional continuation there too, so code written
// against them must cope with being called off the main thread. Everything else is for the main
// thread, except the remote-settings reads (LastFetchInfo, ActivateFetched, GetValue, GetInt64),
// which a fetch continuation needs and which are therefore thread-safe.
//
// Every LogEvent request is kept in Recorded(), appended as a JSON line to the log file (when a path
// is set) and raised on EventLogged. Requests made before a check reported Available, or while
// collection is off, are recorded as not accepted: the real service would drop them.
class AnalyticsService {
public:
    static constexpr std::string_view kLevelStart = "level_start";
    static constexpr std::string_view kLevelEnd = "level_end";
    static constexpr std::string_view kParamLevelId = "level_id";
    static constexpr std::string_view kParamType = "type";
    // The record's usual file name inside the data folder.
    static constexpr std::string_view kLogFileName = "analytics.jsonl";

    template <class T>
    using Continuation = std::function<void(const AsyncResult<T>&)>;
    // A remote default as the game publishes it; kept as text, as the service hands values back.
    using RemoteDefault = std::variant<std::int64_t, double, std::string>;

    AnalyticsService() = default;
    // Waits for the workers still running (a pending fetch has none).
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // Empty (the default): memory and EventLogged only.
    void SetLogPath(std::filesystem::path path) { file_.SetPath(std::move(path)); }
    std::filesystem::path LogPath() const { return file_.Path(); }

    // --- readiness
    // What the next dependency checks report. Default: Available.
    void SetDependencyOutcome(DependencyStatus status);
    AsyncResult<DependencyStatus> CheckDependencies(Continuation<DependencyStatus> then = {});
    // True once a check has reported Available. Thread-safe.
    bool IsReady() const { return ready_.load(); }
    // Collection is on unless switched off. Thread-safe.
    void SetCollectionEnabled(bool enabled) { collectionEnabled_ = enabled; }
    bool CollectionEnabled() const { return collectionEnabled_.load(); }

    // --- events (main thread)
    void LogEvent(std::string_view name, std::vector<AnalyticsParam> params = {});
    void LogLevelStart(int levelId);
    void LogLevelEnd(int levelId, std::string type);
    const std::vector<AnalyticsEvent>& Recorded() const { return recorded_; }
    Event<const AnalyticsEvent&> EventLogged;

    // Faults for tests: the next LogEvent, or every one while set, throws std::runtime_error with
    // `message` before anything is recorded.
    void FailNextLog(std::string message) { failNext_ = std::move(message); }
    void SetThrowOnLog(std::optional<std::string> message) { throwAlways_ = std::move(message); }

    // --- remote settings
    // The file that stands in for the server (see RemoteSettingsFile); read by each fetch. With no
    // path the fetch fails as it would without a network.
    void SetRemoteSettingsPath(std::filesystem::path path);
    void SetDefaults(const std::vector<std::pair<std::string, RemoteDefault>>& defaults);
    // Reads the settings file on a worker thread. The result completes with the fetched values, fails
    // when the fetch fails, is throttled or is invalid, and never completes while the file says
    // "pending". The stand-in has no cache, so every fetch asks the file.
    AsyncResult<RemoteValues> FetchRemoteSettings(double cacheExpirySeconds = 0,
                                                  Continuation<RemoteValues> then = {});
    RemoteFetchInfo LastFetchInfo() const;
    // Makes the last successful fetch's values current; false when there is nothing new to activate.
    bool ActivateFetched();
    // The activated value, else the default, else nothing.
    std::optional<std::string> GetValue(std::string_view key) const;
    // GetValue read as a decimal whole number; nothing when absent or not a whole number.
    std::optional<std::int64_t> GetInt64(std::string_view key) const;

    // --- messaging (main thread): the desktop has no push channel, so tests and tools deliver.
    Event<const std::string&> TokenReceived;    // the registration token
    Event<const std::string&> MessageReceived;  // the sender of the message
    void DeliverToken(const std::string& token) { TokenReceived.Raise(token); }
    void DeliverMessage(const std::string& from) { MessageReceived.Raise(from); }

    // Joins the workers started so far (shutdown, and tests that want the worker's work finished).
    void WaitForWorkers() { workers_.JoinAll(); }

private:
    void RunFetch(AsyncResult<RemoteValues> result, std::filesystem::path path,
                  const Continuation<RemoteValues>& then);

    JsonLinesFile file_;
    std::vector<AnalyticsEvent> recorded_;
    std::uint64_t nextSequence_ = 1;
    std::optional<std::string> failNext_;
    std::optional<std::string> throwAlways_;
    std::atomic<bool> collectionEnabled_ = true;  // switched on by the start-up continuation
    bool warnedNotReady_ = false;
    std::atomic<bool> ready_ = false;

    mutable std::mutex mutex_;  // guards the fields below
    DependencyStatus dependencyOutcome_ = DependencyStatus::Available;
    std::filesystem::path remoteSettingsPath_;
    RemoteValues defaults_;
    std::optional<RemoteValues> fetched_;  // fetched, not yet activated
    RemoteValues active_;
    RemoteFetchInfo lastFetch_;

    WorkerThreads workers_;  // last: joined before the state the workers touch goes away
};

}  // namespace bw
