#include "app/HeadlessRunner.hpp"

#include <exception>
#include <iostream>
#include <memory>
#include <optional>

#include "app/GameSetup.hpp"
#include "app/ScriptPlayer.hpp"
#include "app/TraceWriter.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/ManualClock.hpp"
#include "game/level/SceneDirector.hpp"
#include "game/progress/PlayerStats.hpp"
#include "game/services/AnalyticsController.hpp"
#include "game/services/SocialManager.hpp"
#include "platform/ads/AdNetwork.hpp"
#include "platform/analytics/AnalyticsService.hpp"
#include "platform/social/SocialSdk.hpp"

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

nlohmann::ordered_json HeadlessRunner::Report(Engine& engine) {
    const Clock& clock = engine.GetClock();
    nlohmann::ordered_json report;
    report["scene"] = engine.ActiveScene().Name();
    report["frames"] = clock.FrameCount();
    report["gameTime"] = clock.GameTime();
    if (const SceneDirector* d = engine.FindObjectOfType<SceneDirector>()) {
        report["levelId"] = d->currentLevel.levelId;
        report["levelFinished"] = d->levelFinished;
        report["stars"] = d->CalculateRating();
        report["coins"] = d->currentCoinsCount;
        report["maxCoins"] = d->maxCoinsCount;
        report["chests"] = d->currentChestsCount;
        report["maxChests"] = d->maxChestsCount;
        report["alarms"] = d->alarmsAffected;
        report["gateOpened"] = d->gateOpened;
        report["livesLeft"] = SceneDirector::livesLeft;
    }
    report["balance"] = PlayerStats::Coins();
    report["rewardedWatched"] = PlayerStats::rewardedWatched;
    return report;
}

int HeadlessRunner::Run(const Options& options) {
    AudioSystem::SetHeadless(true);
    GameSetup::PrepareProcess(options);

    std::optional<InputScript> script;
    try {
        if (!options.inputPath.empty()) script = InputScript::Load(options.inputPath);
    } catch (const InputScript::Error& e) {
        std::cerr << "brindlewick: " << e.what() << '\n';
        return 1;
    }

    std::unique_ptr<TraceWriter> trace;
    try {
        if (!options.tracePath.empty()) trace = std::make_unique<TraceWriter>(options.tracePath);
    } catch (const std::exception& e) {
        std::cerr << "brindlewick: " << e.what() << '\n';
        return 1;
    }

    std::optional<DebugLog::ListenerId> listener;
    if (trace) {
        listener = DebugLog::AddListener([t = trace.get()](DebugLog::Level level, std::string_view text) {
            t->Write("log", {{"level", LevelName(level)}, {"text", std::string(text)}});
        });
    }
    // Moments of play, analytics events and social SDK calls, while tracing.
    std::optional<HandlerId> playHandler, analyticsHandler, socialHandler, adsHandler;
    if (trace) {
        TraceWriter* t = trace.get();
        playHandler = TraceHook::Emitted().Add(
            [t](const std::string& type, const nlohmann::ordered_json& fields) { t->Write(type, fields); });
        analyticsHandler = AnalyticsController::Service().EventLogged.Add(
            [t](const AnalyticsEvent& e) { t->Write("analytics", e.ToJson()); });
        socialHandler =
            SocialManager::Sdk().CallMade.Add([t](const SocialCall& c) { t->Write("social", c.ToJson()); });
        adsHandler =
            AdNetwork::Instance().RequestMade.Add([t](const AdRequest& r) { t->Write("ad", r.ToJson()); });
    }
    struct ListenerGuard {
        std::optional<DebugLog::ListenerId>& id;
        std::optional<HandlerId>& play;
        std::optional<HandlerId>& analytics;
        std::optional<HandlerId>& social;
        std::optional<HandlerId>& ads;
        ~ListenerGuard() {
            if (ads) AdNetwork::Instance().RequestMade.Remove(*ads);
            if (id) DebugLog::RemoveListener(*id);
            if (play) TraceHook::Emitted().Remove(*play);
            if (analytics) AnalyticsController::Service().EventLogged.Remove(*analytics);
            if (social) SocialManager::Sdk().CallMade.Remove(*social);
        }
    } guard{listener, playHandler, analyticsHandler, socialHandler, adsHandler};

    int code = 0;
    {
        // Declared before the engine so that it outlives it: the engine's shutdown still walks its systems.
        std::unique_ptr<ScriptPlayer> player;
        Engine engine;
        ManualClock clock;
        if (script) {
            player = std::make_unique<ScriptPlayer>(engine, std::move(*script));
            engine.AddSystem(*player);
        }
        GameSetup::PrepareEngine(engine, options);
        if (trace) {
            engine.SceneLoaded.Add([t = trace.get()](Scene& scene) {
                t->Write("scene_load", {{"scene", scene.Name()}, {"buildIndex", scene.BuildIndex()}});
            });
            engine.GetOrAddSystem<AudioSystem>().Played.Add([t = trace.get()](const PlayedSound& sound) {
                t->Write("sound", {{"clip", sound.clip}, {"object", sound.objectName}});
            });
            if (player) {
                player->onCommand = [t = trace.get()](const InputScript::Command& c) {
                    t->Write("input", {{"line", c.line}, {"command", c.text}});
                };
            }
        }
        auto done = [&] {
            const Clock& c = engine.GetClock();
            if (options.frames >= 0 && c.FrameCount() >= options.frames) return true;
            if (options.maxSeconds >= 0 && c.GameTime() >= options.maxSeconds - Clock::kEpsilon) return true;
            return player && player->Finished();
        };
        try {
            engine.LoadScene(options.scene);
            engine.FinishFrame();
            while (!done()) {
                if (trace)
                    trace->SetFrame(engine.GetClock().FrameCount() + 1,
                                    engine.GetClock().GameTime() + clock.Step());
                engine.Tick(clock);
            }
            if (player && player->Error()) {
                std::cerr << "brindlewick: " << *player->Error() << '\n';
                code = 1;
            }
            if (options.report) std::cout << Report(engine).dump(2) << std::endl;
        } catch (const SceneLoadError& e) {
            std::cerr << "brindlewick: " << e.what() << '\n';
            code = 1;
        } catch (const std::exception& e) {
            std::cerr << "brindlewick: the game stopped on frame " << engine.GetClock().FrameCount() << ": "
                      << e.what() << '\n';
            code = 1;
        }
    }
    return code;
}

}  // namespace bw
