#include "app/desktop/DesktopRunner.hpp"

#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "app/GameSetup.hpp"
#include "app/InputScript.hpp"
#include "app/ScriptPlayer.hpp"
#include "app/desktop/DesktopWindow.hpp"
#include "app/desktop/FrameCapture.hpp"
#include "app/desktop/SceneRenderer.hpp"
#include "app/desktop/SpriteAtlas.hpp"
#include "app/desktop/UiRenderer.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/DeviceClock.hpp"
#include "engine/time/ManualClock.hpp"
#include "platform/screen/ScreenCapture.hpp"

namespace bw {

namespace {

constexpr const char* kScreenshotKey = "f12";

std::string ScreenshotName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return std::string(ScreenCapture::kDefaultFolder) + "SS_" + text + ".png";
}

// Saves the pictures asked for during a frame once that frame is drawn.
void SavePending(std::vector<std::string>& pending, const DesktopWindow& window) {
    for (const std::string& path : pending) {
        std::error_code ignored;
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
        std::string error;
        if (FrameCapture::SavePng(path, window.DrawableWidth(), window.DrawableHeight(), error))
            DebugLog::Log("Screenshot saved to {}", path);
        else
            DebugLog::Warning("Screenshot not saved: {}", error);
    }
    pending.clear();
}

}  // namespace

int DesktopRunner::Run(const Options& options) {
    const bool capture = !options.screenshotPath.empty();
    // A picture needs no sound, and the machines that take them often have no sound device.
    if (capture) AudioSystem::SetHeadless(true);
    GameSetup::PrepareProcess(options);

    std::optional<InputScript> script;
    try {
        if (!options.inputPath.empty()) script = InputScript::Load(options.inputPath);
    } catch (const InputScript::Error& e) {
        std::cerr << "brindlewick: " << e.what() << '\n';
        return 1;
    }

    int code = 0;
    // Declared before the engine so that it outlives it: the engine's shutdown still walks its systems.
    std::unique_ptr<ScriptPlayer> player;
    Engine engine;
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<SpriteAtlas> atlas;
    std::unique_ptr<SceneRenderer> sceneRenderer;
    std::unique_ptr<UiRenderer> uiRenderer;
    std::vector<std::string> pendingShots;
    // The renderers own GL objects: they go before the window's context, and leave the engine
    // first because its shutdown still walks its systems.
    struct Teardown {
        Engine& engine;
        std::unique_ptr<SceneRenderer>& scene;
        std::unique_ptr<UiRenderer>& ui;
        std::unique_ptr<SpriteAtlas>& atlas;
        ~Teardown() {
            ScreenCapture::Instance().SetWriter(nullptr);
            if (ui) engine.RemoveSystem(*ui);
            if (scene) engine.RemoveSystem(*scene);
            ui.reset();
            scene.reset();
            atlas.reset();
        }
    };
    try {
        window =
            std::make_unique<DesktopWindow>(engine, "Brindlewick", options.windowWidth, options.windowHeight);
        if (script) {
            player = std::make_unique<ScriptPlayer>(engine, std::move(*script));
            engine.AddSystem(*player);
        }
        GameSetup::PrepareEngine(engine, options);
        Teardown teardown{engine, sceneRenderer, uiRenderer, atlas};
        try {
            atlas = std::make_unique<SpriteAtlas>(SpriteAtlas::DefaultFolder());
        } catch (const std::exception& e) {
            // Plain shapes stand in for the pictures.
            std::cerr << "brindlewick: " << e.what() << "; sprites are drawn as plain shapes\n";
        }
        sceneRenderer = std::make_unique<SceneRenderer>(engine, atlas.get());
        engine.AddSystem(*sceneRenderer);
        uiRenderer = std::make_unique<UiRenderer>(engine, sceneRenderer.get(), atlas.get());
        engine.AddSystem(*uiRenderer);
        ScreenCapture::Instance().SetWriter(
            [&pendingShots](const std::string& path) { pendingShots.push_back(path); });

        ManualClock fixedClock;
        DeviceClock deviceClock;
        TimeSource& clock = capture ? static_cast<TimeSource&>(fixedClock) : deviceClock;
        const int frames = capture && options.frames < 0 ? 1 : options.frames;
        try {
            engine.LoadScene(options.scene);
            engine.FinishFrame();
            while (frames < 0 || engine.GetClock().FrameCount() < frames) {
                if (!window->PumpEvents()) break;
                // Without a camera in the scene the thief hears the sounds.
                AudioSystem::Of(engine).SetFallbackListener(SceneRenderer::FindPlayer(engine));
                engine.Tick(clock);
                // The screenshot key, read from the engine's input so that scripts can press it too.
                if (Input::Of(engine).GetKeyDown(kScreenshotKey))
                    ScreenCapture::Instance().Capture(ScreenshotName());
                SavePending(pendingShots, *window);
                if (capture && engine.GetClock().FrameCount() >= frames) {
                    std::string error;
                    if (!FrameCapture::SavePng(options.screenshotPath, window->DrawableWidth(),
                                               window->DrawableHeight(), error)) {
                        std::cerr << "brindlewick: " << error << '\n';
                        code = 1;
                    }
                }
                window->Swap();
            }
            if (player && player->Error()) {
                std::cerr << "brindlewick: " << *player->Error() << '\n';
                code = 1;
            }
        } catch (const SceneLoadError& e) {
            std::cerr << "brindlewick: " << e.what() << '\n';
            code = 1;
        } catch (const std::exception& e) {
            std::cerr << "brindlewick: the game stopped on frame " << engine.GetClock().FrameCount() << ": "
                      << e.what() << '\n';
            code = 1;
        }
    } catch (const std::exception& e) {
        // The window, the context, the shaders or the font.
        std::cerr << "brindlewick: " << e.what() << '\n';
        code = 1;
    }
    return code;
}

}  // namespace bw
