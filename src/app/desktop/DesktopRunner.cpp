#include "app/desktop/DesktopRunner.hpp"

#include <exception>
#include <iostream>
#include <memory>

#include "app/GameSetup.hpp"
#include "app/ScriptPlayer.hpp"
#include "app/desktop/DesktopWindow.hpp"
#include "app/desktop/FrameCapture.hpp"
#include "app/desktop/SceneRenderer.hpp"
#include "app/desktop/UiRenderer.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/DeviceClock.hpp"
#include "engine/time/ManualClock.hpp"

namespace bw {

int DesktopRunner::Run(const Options& options) {
    const bool capture = !options.screenshotPath.empty();
    // A picture needs no sound, and the machines that take them often have no sound device.
    if (capture) AudioSystem::SetHeadless(true);
    GameSetup::PrepareProcess(options);

    int code = 0;
    // A scripted screenshot (--input with --screenshot) plays the script first; declared before the
    // engine so that it outlives it.
    std::unique_ptr<ScriptPlayer> player;
    Engine engine;
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<SceneRenderer> sceneRenderer;
    std::unique_ptr<UiRenderer> uiRenderer;
    // The renderers own GL objects: they go before the window's context, and leave the engine
    // first because its shutdown still walks its systems.
    struct Teardown {
        Engine& engine;
        std::unique_ptr<SceneRenderer>& scene;
        std::unique_ptr<UiRenderer>& ui;
        ~Teardown() {
            if (ui) engine.RemoveSystem(*ui);
            if (scene) engine.RemoveSystem(*scene);
            ui.reset();
            scene.reset();
        }
    };
    try {
        window = std::make_unique<DesktopWindow>(engine, "Brindlewick");
        if (!options.inputPath.empty()) {
            player = std::make_unique<ScriptPlayer>(engine, InputScript::Load(options.inputPath));
            engine.AddSystem(*player);
        }
        GameSetup::PrepareEngine(engine, options);
        Teardown teardown{engine, sceneRenderer, uiRenderer};
        sceneRenderer = std::make_unique<SceneRenderer>(engine);
        engine.AddSystem(*sceneRenderer);
        uiRenderer = std::make_unique<UiRenderer>(engine);
        engine.AddSystem(*uiRenderer);

        ManualClock fixedClock;
        DeviceClock deviceClock;
        TimeSource& clock = capture ? static_cast<TimeSource&>(fixedClock) : deviceClock;
        const int frames = capture && options.frames < 0 ? 1 : options.frames;
        try {
            engine.LoadScene(options.scene);
            engine.FinishFrame();
            while (frames < 0 || engine.GetClock().FrameCount() < frames) {
                if (!window->PumpEvents()) break;
                engine.Tick(clock);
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
