/*
 * Plays one scene with a manually stepped clock and turns the outcome into an exit code. Run
 * prepares the process, loads the optional input script and opens the optional trace, and returns
 * 1 before an engine exists if either fails. It then loads the scene and ticks until a frame
 * limit, a time limit, a quit request or the end of the script stops the loop. The report reads
 * the live scene, so it is printed while the engine is still in scope.
 */
#include "app/HeadlessRunner.hpp"

#include <exception>
#include <iostream>
#include <memory>
#include <optional>

#include "app/GameSetup.hpp"
#include "app/RunTrace.hpp"
#include "app/ScriptPlayer.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/ManualClock.hpp"
#include "engine/ui/Screen.hpp"
#include "game/level/SceneDirector.hpp"
#include "game/progress/PlayerStats.hpp"
#include "game/services/AnalyticsController.hpp"
#include "game/services/SocialManager.hpp"
#include "platform/ApplicationQuit.hpp"
#include "platform/ads/AdNetwork.hpp"
#include "platform/analytics/AnalyticsService.hpp"
#include "platform/social/SocialSdk.hpp"
#include "platform/store/Store.hpp"

namespace bw {

nlohmann::ordered_json HeadlessRunner::Report(Engine& engine) {
    const Clock& clock = engine.GetClock();
    nlohmann::ordered_json report;
    report["scene"] = engine.ActiveScene().Name();
    report["frames"] = clock.FrameCount();
    report["gameTime"] = clock.GameTime();
    report["screen"] = {Screen::Of(engine).Width(), Screen::Of(engine).Height()};
    // The level's keys are added only when the scene holds a director, so a reader of the JSON
    // must allow for their absence.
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
    // The console keeps to warnings and errors; --trace has every line.
    DebugLog::SetConsoleLevel(DebugLog::Level::Warning);
    // This has to come before the script is loaded: parsing looks up the component types named by
    // waitfor lines in the registry.
    GameSetup::PrepareProcess(options);

    std::optional<InputScript> script;
    try {
        if (!options.inputPath.empty()) script = InputScript::Load(options.inputPath);
    } catch (const InputScript::Error& e) {
        std::cerr << "brindlewick: " << e.what() << '\n';
        return 1;
    }

    std::unique_ptr<RunTrace> trace;
    try {
        if (!options.tracePath.empty()) trace = std::make_unique<RunTrace>(options.tracePath);
    } catch (const std::exception& e) {
        std::cerr << "brindlewick: " << e.what() << '\n';
        return 1;
    }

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
        if (trace) trace->Attach(engine, player.get());
        auto done = [&] {
            const Clock& c = engine.GetClock();
            // A negative limit means no limit. With both limits negative and no script, only a
            // quit request or an exception ends the loop.
            if (options.frames >= 0 && c.FrameCount() >= options.frames) return true;
            // Game time is a sum of rounded steps and may land a hair under the limit; the epsilon
            // keeps that from costing one extra frame.
            if (options.maxSeconds >= 0 && c.GameTime() >= options.maxSeconds - Clock::kEpsilon) return true;
            if (ApplicationQuit::Requested()) return true;  // the player quit from the menu
            return player && player->Finished();
        };
        try {
            engine.LoadScene(options.scene);
            engine.FinishFrame();
            // The test comes before the tick, so a limit of 0 frames reports the scene as loaded,
            // without ticking it.
            while (!done()) {
                if (trace) trace->BeforeTick(engine, clock.Step());
                engine.Tick(clock);
            }
            // A script error sets the exit code but does not skip the report, which then shows how
            // far the run got.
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
    // Asked after the engine is destroyed, so a write that fails during its shutdown would count
    // too. The trace is declared outside the block for the same reason.
    if (trace && trace->Failed()) {
        std::cerr << "brindlewick: could not write all of the trace file \"" << trace->Path() << "\"\n";
        code = 1;
    }
    return code;
}

}  // namespace bw
