/*
 * Passes each call through the fault check and then to Record, which stamps the entry, logs it,
 * keeps it and announces it. Initialize only posts a task; initialized_ can change when the queue
 * runs it, so until a first success arrives there, ActivateApp and LogAppEvent are recorded as not
 * accepted.
 */
#include "platform/social/SocialSdk.hpp"

#include <stdexcept>
#include <utility>

#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"

namespace bw {

SocialSdk::SocialSdk(MainThreadQueue& queue) : queue_(queue) {}

void SocialSdk::Initialize(InitCallback onInitialized, HideGameCallback /*onHideGame*/) {
    ThrowIfFaulted();
    Record("Initialize", "", true);
    // Read now and not in the task, so a later SetInitOutcome does not change an initialisation
    // already requested.
    const bool succeeds = initSucceeds_;
    queue_.Post(
        [weak = std::weak_ptr<SocialSdk*>(self_), succeeds, onInitialized = std::move(onInitialized)] {
            const std::shared_ptr<SocialSdk*> alive = weak.lock();
            if (!alive) return;
            SocialSdk& sdk = **alive;
            // A failed retry does not undo an earlier success.
            sdk.initialized_ = sdk.initialized_ || succeeds;
            if (onInitialized) onInitialized();
        });
}

void SocialSdk::ActivateApp() {
    ThrowIfFaulted();
    if (!initialized_)
        DebugLog::Warning("Social SDK: ActivateApp before initialisation; check IsInitialized first");
    Record("ActivateApp", "", initialized_);
}

void SocialSdk::LogAppEvent(std::string_view name) {
    ThrowIfFaulted();
    if (!initialized_)
        DebugLog::Warning(
            "Social SDK: app event \"{}\" before initialisation is dropped; check IsInitialized first", name);
    Record("LogAppEvent", std::string(name), initialized_);
}

void SocialSdk::ThrowIfFaulted() {
    // The one-time fault is cleared before the throw, so it strikes once, and it is used up ahead
    // of the lasting one.
    if (failNext_) {
        const std::string message = std::move(*failNext_);
        failNext_.reset();
        throw std::runtime_error(message);
    }
    if (throwAlways_) throw std::runtime_error(*throwAlways_);
}

void SocialSdk::Record(std::string call, std::string name, bool accepted) {
    SocialCall entry;
    entry.sequence = nextSequence_++;
    if (Engine::HasCurrent()) entry.time = Engine::Current().GetClock().GameTime();
    entry.call = std::move(call);
    entry.name = std::move(name);
    entry.accepted = accepted;
    file_.Append(entry.ToJson());
    // The entry is moved only after ToJson has read it; listeners get the stored element, not the
    // emptied local.
    recorded_.push_back(std::move(entry));
    CallMade.Raise(recorded_.back());
}

}  // namespace bw
