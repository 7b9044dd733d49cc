#include "app/HeadlessRunner.hpp"

#include <exception>
#include <iostream>
#include <memory>
#include <optional>

#include "app/TraceWriter.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "engine/scene/FileSceneSource.hpp"
#include "engine/time/ManualClock.hpp"
#include "engine/util/Random.hpp"

namespace bw {

namespace {
const char* LevelName(DebugLog::Level level) {
    switch (level) {
        case DebugLog::Level::Warning: return "warning";
        case DebugLog::Level::Error: return "error";
        default: return "log";
    }
}
}  // namespace

int HeadlessRunner::Run(const Options& options) {
    Random::Global().Seed(options.seed);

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
    struct ListenerGuard {
        std::optional<DebugLog::ListenerId>& id;
        ~ListenerGuard() {
            if (id) DebugLog::RemoveListener(*id);
        }
    } guard{listener};

    int code = 0;
    {
        Engine engine;
        ManualClock clock;
        engine.SetSceneSource(std::make_shared<FileSceneSource>(options.contentDir));
        if (trace) {
            engine.SceneLoaded.Add([t = trace.get()](Scene& scene) {
                t->Write("scene_load", {{"scene", scene.Name()}, {"buildIndex", scene.BuildIndex()}});
            });
        }
        try {
            engine.LoadScene(options.scene);
            engine.FinishFrame();
            for (int frame = 0; frame < options.frames; ++frame) {
                if (trace) trace->SetFrame(engine.GetClock().FrameCount() + 1, engine.GetClock().GameTime() + clock.Step());
                engine.Tick(clock);
            }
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
