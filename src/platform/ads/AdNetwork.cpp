/*
 * Answers ad requests from a few flags and the chosen outcome, and logs what was asked. Show tests
 * readiness through CanShow, then either sets the banner flag or creates a placeholder. That
 * placeholder later reports back through OnPlaceholderClosed, which restores the engine's time
 * scale before the rewarded-video listener hears of the close.
 */
#include "platform/ads/AdNetwork.hpp"

#include <algorithm>

#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "platform/ads/AdPlaceholder.hpp"
#include "platform/ads/RewardedVideoListener.hpp"

namespace bw {

AdNetwork& AdNetwork::Instance() {
    static AdNetwork network;
    return network;
}

void AdNetwork::Initialize(const std::string& appKey, const std::vector<AdType>& types, bool hasConsent) {
    appKey_ = appKey;
    types_ = types;
    consent_ = hasConsent;
    initialized_ = true;
    Record("Initialize", nullptr, true);
}

AdPlaceholder* AdNetwork::Showing() const {
    return placeholder_.Get();
}

bool AdNetwork::TypeInitialised(AdType type) const {
    return initialized_ && std::find(types_.begin(), types_.end(), type) != types_.end();
}

bool AdNetwork::IsLoaded(AdType type) const {
    return TypeInitialised(type) && outcome_ != AdOutcome::Unready;
}

bool AdNetwork::CanShow(AdType type) const {
    if (!IsLoaded(type)) return false;
    return type == AdType::Banner || Showing() == nullptr;
}

bool AdNetwork::Show(AdType type) {
    // A full-screen ad needs a current engine to hold its objects, while a banner is only a flag.
    // Refused requests are logged too, with a false result.
    const bool can = CanShow(type) && (type == AdType::Banner || Engine::HasCurrent());
    Record("Show", &type, can);
    if (!can) return false;
    if (type == AdType::Banner) {
        bannerShowing_ = true;
        return true;
    }
    placeholder_ = &AdPlaceholder::Create(Engine::Current(), *this, type, outcome_);
    if (type == AdType::Rewarded && listener_ != nullptr) listener_->onRewardedVideoShown();
    return true;
}

void AdNetwork::Hide(AdType type) {
    Record("Hide", &type, true);
    if (type == AdType::Banner) bannerShowing_ = false;
}

void AdNetwork::OnPlaceholderClosed(AdType type, bool finished, double previousTimeScale) {
    if (Engine::HasCurrent()) Engine::Current().GetClock().SetTimeScale(previousTimeScale);
    // Time scale and reference are both settled before the callbacks, so a listener may show
    // another ad from inside one: CanShow no longer sees this placeholder, and the new one saves
    // the game's own scale instead of the paused 0.
    placeholder_.Reset();
    Record("Closed", &type, finished);
    if (type != AdType::Rewarded || listener_ == nullptr) return;
    if (finished) listener_->onRewardedVideoFinished(1, "reward");
    listener_->onRewardedVideoClosed(finished);
}

void AdNetwork::Record(std::string call, AdType* type, bool result) {
    AdRequest request;
    request.sequence = nextSequence_++;
    if (Engine::HasCurrent()) request.time = Engine::Current().GetClock().GameTime();
    request.call = std::move(call);
    if (type != nullptr) request.type = std::string(ToString(*type));
    request.result = result;
    recorded_.push_back(request);
    RequestMade.Raise(recorded_.back());
}

void AdNetwork::Reset() {
    const AdOutcome outcome = outcome_;
    // Dropped before Close so that the closing does not call back into the listener. Close still
    // adds a "Closed" record and raises RequestMade, which is why the log and the sequence are
    // reset after it.
    listener_ = nullptr;
    if (AdPlaceholder* p = Showing()) p->Close(false);  // gives the game its time back
    recorded_.clear();
    nextSequence_ = 1;
    testing_ = false;
    muteWithCalls_ = false;
    locationCheck_ = true;
    initialized_ = false;
    consent_ = false;
    appKey_.clear();
    types_.clear();
    bannerShowing_ = false;
    listener_ = nullptr;
    outcome_ = outcome;
}

}  // namespace bw
