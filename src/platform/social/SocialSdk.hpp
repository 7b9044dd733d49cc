#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/Event.hpp"
#include "platform/JsonLinesFile.hpp"
#include "platform/MainThreadQueue.hpp"
#include "platform/social/SocialCall.hpp"

namespace bw {

// Stand-in for the social SDK: initialise, is-initialised, activate the app, log app events.
// Main thread only. Initialisation completes later, on the main thread: its callback is posted to
// the queue and runs when the queue is pumped (once per frame by MainThreadQueueSystem).
//
// Every call is kept in Recorded(), appended as a JSON line to the log file (when a path is set)
// and raised on CallMade. Calls made before initialisation succeeded are recorded as not accepted,
// with a warning: the real SDK ignores them.
class SocialSdk {
public:
    // The record's usual file name inside the data folder.
    static constexpr std::string_view kLogFileName = "social.jsonl";

    using InitCallback = std::function<void()>;
    // Called by SDKs that show an overlay over the game; the desktop has none, so never called.
    using HideGameCallback = std::function<void(bool gameShown)>;

    // `queue` must outlive the pumps that deliver this SDK's callbacks; the SDK may go first.
    explicit SocialSdk(MainThreadQueue& queue);
    SocialSdk(const SocialSdk&) = delete;
    SocialSdk& operator=(const SocialSdk&) = delete;

    // Empty (the default): memory and CallMade only.
    void SetLogPath(std::filesystem::path path) { file_.SetPath(std::move(path)); }
    std::filesystem::path LogPath() const { return file_.Path(); }

    // Whether the initialisations requested from now on succeed. Default: true.
    void SetInitOutcome(bool succeeds) { initSucceeds_ = succeeds; }

    // IsInitialized changes, and `onInitialized` runs, on a later Pump of the queue. A failed
    // initialisation still calls back; the SDK then reports itself not initialised.
    void Initialize(InitCallback onInitialized, HideGameCallback onHideGame = {});
    bool IsInitialized() const { return initialized_; }
    void ActivateApp();
    void LogAppEvent(std::string_view name);

    const std::vector<SocialCall>& Recorded() const { return recorded_; }
    Event<const SocialCall&> CallMade;

    // Faults for tests: the next call, or every call while set, throws std::runtime_error with
    // `message` before anything is recorded (IsInitialized never throws).
    void FailNextCall(std::string message) { failNext_ = std::move(message); }
    void SetThrowOnCall(std::optional<std::string> message) { throwAlways_ = std::move(message); }

private:
    void ThrowIfFaulted();
    void Record(std::string call, std::string name, bool accepted);

    MainThreadQueue& queue_;
    JsonLinesFile file_;
    std::vector<SocialCall> recorded_;
    std::uint64_t nextSequence_ = 1;
    bool initSucceeds_ = true;
    bool initialized_ = false;
    std::optional<std::string> failNext_;
    std::optional<std::string> throwAlways_;
    // Posted callbacks hold it weakly, so a callback pumped after the SDK is gone does nothing.
    std::shared_ptr<SocialSdk*> self_ = std::make_shared<SocialSdk*>(this);
};

}  // namespace bw
