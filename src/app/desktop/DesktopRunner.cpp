#include "app/desktop/DesktopRunner.hpp"

#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/GameSetup.hpp"
#include "app/HeadlessRunner.hpp"
#include "app/InputScript.hpp"
#include "app/LogFile.hpp"
#include "app/RunTrace.hpp"
#include "app/ScriptPlayer.hpp"
#include "app/desktop/DesktopWindow.hpp"
#include "app/desktop/FrameCapture.hpp"
#include "app/desktop/SceneReloader.hpp"
#include "app/desktop/SceneRenderer.hpp"
#include "app/desktop/SpriteAtlas.hpp"
#include "app/desktop/UiRenderer.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/DeviceClock.hpp"
#include "engine/time/ManualClock.hpp"
#include "engine/ui/Screen.hpp"
#include "engine/util/ScopeExit.hpp"
#include "game/ui/Settings.hpp"
#include "platform/ApplicationQuit.hpp"
#include "platform/KeyValueStore.hpp"
#include "platform/browser/SystemBrowser.hpp"
#include "platform/screen/ScreenCapture.hpp"

namespace bw {

namespace {

constexpr const char* kScreenshotKey = "f12";
constexpr const char* kReloadKey = "f5";
constexpr const char* kFullscreenKey = "f11";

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
    // The console keeps to what needs the player's eye; the log file has everything.
    DebugLog::SetConsoleLevel(DebugLog::Level::Warning);
    std::optional<LogFile> logFile;
    if (!capture) logFile.emplace(LogFile::Folder());
    GameSetup::PrepareProcess(options);

    // The player's settings. A picture is taken at the size asked for, not the remembered one, and
    // changes nothing that is stored.
    KeyValueStore* store = nullptr;
    try {
        store = &KeyValueStore::Default();
    } catch (const std::exception& e) {
        DebugLog::Warning("Settings are not kept this time: {}", e.what());
    }
    Settings& settings = Settings::Current();
    if (store != nullptr) settings.Load(*store);
    if (!capture && store != nullptr) Settings::SetSaver([store](const Settings& s) { s.Save(*store); });
    int width = options.windowWidth, height = options.windowHeight;
    if (!capture && !options.windowSizeGiven && settings.windowWidth > 0 && settings.windowHeight > 0) {
        width = settings.windowWidth;
        height = settings.windowHeight;
    }
    if (capture) settings.fullscreen = false;
    // --antialias holds for this run only; the stored setting stays as it was.
    const std::optional<Settings::SmoothEdges> forcedEdges = Settings::ParseSmoothEdges(options.antialias);
    if (options.fullscreen) settings.fullscreen = true;

    std::unique_ptr<RunTrace> trace;
    try {
        if (!options.tracePath.empty()) trace = std::make_unique<RunTrace>(options.tracePath);
    } catch (const std::exception& e) {
        std::cerr << "brindlewick: " << e.what() << '\n';
        return 1;
    }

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
    const auto teardownRenderers = [&engine, &sceneRenderer, &uiRenderer, &atlas] {
        ScreenCapture::Instance().SetWriter(nullptr);
        if (uiRenderer) engine.RemoveSystem(*uiRenderer);
        if (sceneRenderer) engine.RemoveSystem(*sceneRenderer);
        uiRenderer.reset();
        sceneRenderer.reset();
        atlas.reset();
    };
    try {
        window = std::make_unique<DesktopWindow>(engine, "Brindlewick", width, height);
        // A picture plays by its script, whatever happens to the window's focus meanwhile.
        window->SetFollowFocus(!capture);
        if (script) {
            player = std::make_unique<ScriptPlayer>(engine, std::move(*script));
            engine.AddSystem(*player);
        }
        // Pages (privacy policy, terms) open in the system browser; a picture-taking run opens none.
        if (!capture)
            SystemBrowser::Instance().SetOpener(
                [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
        GameSetup::PrepareEngine(engine, options);
        if (trace) trace->Attach(engine, player.get());
        settings.Apply(engine);
        ScopeExit teardown(teardownRenderers);
        try {
            atlas = std::make_unique<SpriteAtlas>(options.spritesDir.empty() ? SpriteAtlas::DefaultFolder()
                                                                             : options.spritesDir);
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
        SceneReloader reloader(engine, options.contentDir);
        try {
            engine.LoadScene(options.scene);
            engine.FinishFrame();
            bool shotTaken = false;
            while (frames < 0 || engine.GetClock().FrameCount() < frames) {
                if (!window->PumpEvents() || ApplicationQuit::Requested()) break;
                if (std::optional<bool> wish = Screen::Of(engine).TakeFullscreenRequest())
                    window->SetFullscreen(*wish);
                if (trace) trace->BeforeTick(engine, capture ? fixedClock.Step() : 0.0);
                // Without a camera in the scene the thief hears the sounds.
                AudioSystem::Of(engine).SetFallbackListener(SceneRenderer::FindPlayer(engine));
                window->SetSmoothEdges(forcedEdges.value_or(settings.smoothEdges), forcedEdges.has_value());
                window->BeginFrame();
                engine.Tick(clock);
                window->FinishFrame();
                // The screenshot key, read from the engine's input so that scripts can press it too.
                if (Input::Of(engine).GetKeyDown(kScreenshotKey))
                    ScreenCapture::Instance().Capture(ScreenshotName());
                if (Input::Of(engine).GetKeyDown(kReloadKey)) reloader.Reload();
                if (Input::Of(engine).GetKeyDown(kFullscreenKey)) {
                    window->ToggleFullscreen();
                }
                if (window->Fullscreen() != settings.fullscreen) {
                    // F11, Alt+Enter or the settings screen: remembered for the next start.
                    settings.fullscreen = window->Fullscreen();
                    Settings::Commit(engine);
                }
                SavePending(pendingShots, *window);
                if (capture && engine.GetClock().FrameCount() >= frames) {
                    std::string error;
                    if (!FrameCapture::SavePng(options.screenshotPath, window->DrawableWidth(),
                                               window->DrawableHeight(), error)) {
                        std::cerr << "brindlewick: " << error << '\n';
                        code = 1;
                    }
                    shotTaken = true;
                }
                window->Swap();
            }
            if (capture && !shotTaken) {
                std::cerr << "brindlewick: the window closed before frame " << frames
                          << "; no screenshot taken\n";
                code = 1;
            }
            if (player && player->Error()) {
                std::cerr << "brindlewick: " << *player->Error() << '\n';
                code = 1;
            }
            if (options.report) std::cout << HeadlessRunner::Report(engine).dump(2) << std::endl;
            if (!capture && !window->Fullscreen() && window->WindowedWidth() > 0) {
                settings.windowWidth = window->WindowedWidth();
                settings.windowHeight = window->WindowedHeight();
            }
            Settings::Commit(engine);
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
    if (trace && trace->Failed()) {
        std::cerr << "brindlewick: could not write all of the trace file \"" << trace->Path() << "\"\n";
        code = 1;
    }
    return code;
}

}  // namespace bw
