/*
 * Records game events in memory, in a JSON-lines file and to subscribers, and runs dependency
 * checks and remote-settings fetches on worker threads. Both asynchronous calls copy their inputs
 * under mutex_ before starting a worker; the worker updates the service's state first, then
 * settles the result, then runs the continuation. Fetched settings wait in fetched_ until
 * ActivateFetched moves them to active_, and lookups try active_ before defaults_. New values
 * therefore show up in GetValue after a successful fetch followed by an activation.
 */
#include "platform/analytics/AnalyticsService.hpp"

#include <charconv>
#include <exception>
#include <stdexcept>
#include <type_traits>

#include <fmt/core.h>

#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"

namespace bw {
namespace {

// A continuation that throws must not take the process down with it from a worker thread.
template <class T>
void RunContinuation(const AnalyticsService::Continuation<T>& then, const AsyncResult<T>& result,
                     std::string_view what) {
    // Calling an empty std::function throws, which would be logged below as a failed continuation,
    // so a caller that passed none leaves here.
    if (!then) return;
    try {
        then(result);
    } catch (const std::exception& e) {
        DebugLog::Error("Analytics: the continuation of {} threw: {}", what, e.what());
    } catch (...) {
        DebugLog::Error("Analytics: the continuation of {} threw", what);
    }
}

}  // namespace

AnalyticsService::~AnalyticsService() {
    workers_.JoinAll();
}

void AnalyticsService::SetDependencyOutcome(DependencyStatus status) {
    std::lock_guard lock(mutex_);
    dependencyOutcome_ = status;
}

// The outcome is sampled when the check is requested, so a later SetDependencyOutcome affects the
// next check, not one already started. Nothing clears ready_: after one Available, a later
// Unavailable check still leaves the service ready.
AsyncResult<DependencyStatus> AnalyticsService::CheckDependencies(Continuation<DependencyStatus> then) {
    DependencyStatus outcome;
    {
        std::lock_guard lock(mutex_);
        outcome = dependencyOutcome_;
    }
    AsyncResult<DependencyStatus> result;
    workers_.Start([this, result, outcome, then = std::move(then)] {
        // Ready before the result is done, so whoever sees the result sees the service ready.
        if (outcome == DependencyStatus::Available) ready_ = true;
        // Captures are const inside this non-mutable lambda, so completion goes through a copy.
        // The caller and the continuation hold other copies, which relies on all of them sharing
        // one state.
        AsyncResult<DependencyStatus> completed = result;
        completed.Complete(outcome);
        RunContinuation(then, result, "the dependency check");
    });
    return result;
}

void AnalyticsService::LogEvent(std::string_view name, std::vector<AnalyticsParam> params) {
    // The one-shot fault takes precedence over the standing one and is cleared before the throw,
    // so it hits a single call. Both throw before nextSequence_ advances, leaving no gap in the
    // numbering.
    if (failNext_) {
        const std::string message = std::move(*failNext_);
        failNext_.reset();
        throw std::runtime_error(message);
    }
    if (throwAlways_) throw std::runtime_error(*throwAlways_);

    AnalyticsEvent event;
    event.sequence = nextSequence_++;
    if (Engine::HasCurrent()) event.time = Engine::Current().GetClock().GameTime();
    event.name = std::string(name);
    event.params = std::move(params);
    event.accepted = IsReady() && collectionEnabled_;
    // Warns once per service. Events refused because collection is off get no warning, just
    // accepted set to false.
    if (!IsReady() && !warnedNotReady_) {
        warnedNotReady_ = true;
        DebugLog::Warning(
            "Analytics event \"{}\" logged before the service was ready; it is dropped. Wait "
            "for CheckDependencies to report Available",
            event.name);
    }
    file_.Append(event.ToJson());
    recorded_.push_back(event);
    EventLogged.Raise(recorded_.back());
}

void AnalyticsService::LogLevelStart(int levelId) {
    LogEvent(kLevelStart, {{std::string(kParamLevelId), levelId}});
}

void AnalyticsService::LogLevelEnd(int levelId, std::string type) {
    LogEvent(kLevelEnd, {{std::string(kParamLevelId), levelId}, {std::string(kParamType), std::move(type)}});
}

void AnalyticsService::SetRemoteSettingsPath(std::filesystem::path path) {
    std::lock_guard lock(mutex_);
    remoteSettingsPath_ = std::move(path);
}

// Replaces the whole set: a key missing from this call loses its earlier default, and a key given
// twice keeps the last value. The texts are built before locking, so readers see either the old
// set or the new one.
void AnalyticsService::SetDefaults(const std::vector<std::pair<std::string, RemoteDefault>>& defaults) {
    RemoteValues texts;
    for (const auto& [key, value] : defaults) {
        // fmt's shortest form writes 45.0 as "45", so a whole-number default reads back as an integer.
        texts[key] = std::visit(
            [](const auto& v) -> std::string {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                    return v;
                } else {
                    return fmt::format("{}", v);
                }
            },
            value);
    }
    std::lock_guard lock(mutex_);
    defaults_ = std::move(texts);
}

AsyncResult<RemoteValues> AnalyticsService::FetchRemoteSettings(double /*cacheExpirySeconds*/,
                                                                Continuation<RemoteValues> then) {
    std::filesystem::path path;
    {
        std::lock_guard lock(mutex_);
        path = remoteSettingsPath_;
    }
    AsyncResult<RemoteValues> result;
    workers_.Start(
        [this, result, path = std::move(path), then = std::move(then)] { RunFetch(result, path, then); });
    return result;
}

void AnalyticsService::RunFetch(AsyncResult<RemoteValues> result, std::filesystem::path path,
                                const Continuation<RemoteValues>& then) {
    // Starts as a plain error, so an unset path, an unreadable file and the Fail outcome have to
    // supply just a message.
    RemoteFetchInfo info;
    info.status = FetchStatus::Failure;
    info.reason = FetchFailureReason::Error;
    std::string failure;
    RemoteSettingsFile file;
    bool read = false;
    if (path.empty()) {
        failure = "no remote settings file is set";
    } else {
        try {
            file = RemoteSettingsFile::Load(path);
            read = true;
        } catch (const std::exception& e) {
            // Also what the reading itself may throw: nothing may escape the fetch thread.
            failure = e.what();
            DebugLog::Warning("Remote settings: {}; the fetch fails and the defaults stay", failure);
        }
    }

    if (read) {
        info.fetchTime = file.fetchTime;
        switch (file.outcome) {
            case RemoteSettingsFile::Outcome::Ok:
                info = {FetchStatus::Success, FetchFailureReason::None, file.fetchTime, 0};
                break;
            case RemoteSettingsFile::Outcome::Fail:
                failure = "the remote settings fetch failed";
                break;
            case RemoteSettingsFile::Outcome::Throttled:
                info.reason = FetchFailureReason::Throttled;
                info.throttledEndTime = file.throttledUntil;
                failure = "the remote settings fetch was throttled";
                break;
            case RemoteSettingsFile::Outcome::Invalid:
                info.reason = FetchFailureReason::Invalid;
                failure = "the remote settings fetch was invalid";
                break;
            case RemoteSettingsFile::Outcome::Pending:
                info = {FetchStatus::Pending, FetchFailureReason::None, file.fetchTime, 0};
                break;
        }
    }

    {
        // Published before the result completes, so whoever is waiting on it can call
        // ActivateFetched at once. The lock ends before the continuation runs, because that may
        // call methods locking this same non-recursive mutex. A failed fetch leaves an earlier,
        // not yet activated fetched_ in place.
        std::lock_guard lock(mutex_);
        lastFetch_ = info;
        // Copied, since the result takes the original by move below.
        if (info.status == FetchStatus::Success) fetched_ = file.values;
    }
    // A pending fetch neither completes nor continues, as a request that never comes back.
    if (info.status == FetchStatus::Pending) return;
    if (info.status == FetchStatus::Success) {
        result.Complete(std::move(file.values));
    } else {
        result.Fail(failure);
    }
    RunContinuation(then, result, "the remote settings fetch");
}

RemoteFetchInfo AnalyticsService::LastFetchInfo() const {
    std::lock_guard lock(mutex_);
    return lastFetch_;
}

bool AnalyticsService::ActivateFetched() {
    std::lock_guard lock(mutex_);
    if (!fetched_) return false;
    // The active set is replaced, not merged. With {a:1, b:2} active and {a:3} fetched, b
    // afterwards falls back to its default, or to nothing.
    active_ = std::move(*fetched_);
    fetched_.reset();
    return true;
}

std::optional<std::string> AnalyticsService::GetValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return std::nullopt;
}

std::optional<std::int64_t> AnalyticsService::GetInt64(std::string_view key) const {
    const std::optional<std::string> text = GetValue(key);
    if (!text) return std::nullopt;
    std::int64_t value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    // from_chars stops at the first character it can't use, so the whole text must be consumed:
    // "30" gives 30, "30.5" stops at the dot and gives nothing. A number beyond 64 bits sets error
    // and gives nothing too.
    if (error != std::errc() || stop != end || text->empty()) return std::nullopt;
    return value;
}

}  // namespace bw
