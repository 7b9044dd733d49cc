/*
 * Turns events from across the game into lines of one trace file. The constructor subscribes to
 * process-wide sources, so their lines flow as soon as the object exists; Attach adds the sources
 * that belong to one engine. Handlers capture the raw writer pointer and turn their event into
 * JSON fields, while BeforeTick sets the frame and time that the writer stamps on them. The
 * destructor unsubscribes the process-wide handlers before writer_ is destroyed.
 */
#include "app/RunTrace.hpp"

#include <cmath>

#include "app/ScriptPlayer.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/MusicPlayer.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/Engine.hpp"
#include "game/services/AnalyticsController.hpp"
#include "game/services/SocialManager.hpp"
#include "platform/ads/AdNetwork.hpp"
#include "platform/analytics/AnalyticsService.hpp"
#include "platform/social/SocialSdk.hpp"
#include "platform/store/Store.hpp"

namespace bw {

namespace {
const char* LevelName(DebugLog::Level level) {
    switch (level) {
        case DebugLog::Level::Warning:
            return "warning";
        case DebugLog::Level::Error:
            return "error";
        default:
            return "log";
    }
}
}  // namespace

RunTrace::RunTrace(const std::string& path) : writer_(std::make_unique<TraceWriter>(path)) {
    TraceWriter* t = writer_.get();
    log_ = DebugLog::AddListener([t](DebugLog::Level level, std::string_view text) {
        t->Write("log", {{"level", LevelName(level)}, {"text", std::string(text)}});
    });
    play_ = TraceHook::Emitted().Add(
        [t](const std::string& type, const nlohmann::ordered_json& fields) { t->Write(type, fields); });
    analytics_ = AnalyticsController::Service().EventLogged.Add(
        [t](const AnalyticsEvent& e) { t->Write("analytics", e.ToJson()); });
    social_ = SocialManager::Sdk().CallMade.Add([t](const SocialCall& c) { t->Write("social", c.ToJson()); });
    ads_ = AdNetwork::Instance().RequestMade.Add([t](const AdRequest& r) { t->Write("ad", r.ToJson()); });
    store_ = Store::Instance().RequestMade.Add([t](const StoreRequest& r) {
        nlohmann::ordered_json line{{"call", r.call}};
        // Product and result are left out when empty, so a reader of the trace must accept lines
        // without these keys.
        if (!r.product.empty()) line["product"] = r.product;
        if (!r.result.empty()) line["result"] = r.result;
        t->Write("store", line);
    });
}

RunTrace::~RunTrace() {
    if (ads_) AdNetwork::Instance().RequestMade.Remove(*ads_);
    if (store_) Store::Instance().RequestMade.Remove(*store_);
    if (log_) DebugLog::RemoveListener(*log_);
    if (play_) TraceHook::Emitted().Remove(*play_);
    if (analytics_) AnalyticsController::Service().EventLogged.Remove(*analytics_);
    if (social_) SocialManager::Sdk().CallMade.Remove(*social_);
}

// The destructor does not take these handlers back, so the trace must outlive the ticking of the
// engine and player it is attached to. Attach once per engine: a second call adds the handlers
// again and doubles their lines.
void RunTrace::Attach(Engine& engine, ScriptPlayer* player) {
    TraceWriter* t = writer_.get();
    engine.SceneLoaded.Add([t](Scene& scene) {
        t->Write("scene_load", {{"scene", scene.Name()}, {"buildIndex", scene.BuildIndex()}});
    });
    engine.GetOrAddSystem<AudioSystem>().Played.Add([t](const PlayedSound& sound) {
        t->Write("sound", {{"clip", sound.clip}, {"object", sound.objectName}});
    });
    MusicPlayer::Of(engine).Changed.Add([t](const MusicChange& change) {
        nlohmann::ordered_json fields = {{"action", change.action}};
        if (!change.channel.empty()) fields["channel"] = change.channel;
        if (!change.clip.empty()) fields["clip"] = change.clip;
        // For these actions the volume is written even when it is 0, rounded to three decimals:
        // 0.70004 becomes 0.7.
        if (change.action == "play" || change.action == "fade" || change.action == "faded" ||
            change.action == "duck")
            fields["volume"] = std::round(change.volume * 1000.0) / 1000.0;
        if (change.seconds > 0) fields["seconds"] = std::round(change.seconds * 1000.0) / 1000.0;
        t->Write("music", fields);
    });
    if (player != nullptr) {
        player->onCommand = [t](const InputScript::Command& c) {
            t->Write("input", {{"line", c.line}, {"command", c.text}});
        };
    }
}

void RunTrace::BeforeTick(const Engine& engine, double step) {
    // The tick has not run yet, so its number is one past the count: with 0 frames done, its lines
    // carry frame 1. A caller that passes a step of 0 gets lines stamped with the game time before
    // the tick.
    writer_->SetFrame(engine.GetClock().FrameCount() + 1, engine.GetClock().GameTime() + step);
}

}  // namespace bw
