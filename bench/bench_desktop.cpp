// Frames per second of the windowed game on the test level, and the CPU time of the renderers' own
// work in a frame (collecting what to draw and issuing the draws; the GPU's work and the swap are
// in the frame rate only). The third argument of the frame benchmark is the smooth-edges setting:
// 0 auto (off on a software renderer), 1 forced on. Needs a display; on a machine without one, run it under
// Xvfb with the software OpenGL (see docs/desktop.md):
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -s "-screen 0 1280x2048x24" build/release/bench/bench_desktop
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"
#include "ProcessMemory.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include <SDL.h>

#include "app/GameSetup.hpp"
#include "app/Options.hpp"
#include "app/desktop/DesktopWindow.hpp"
#include "app/desktop/SceneRenderer.hpp"
#include "app/desktop/SpriteAtlas.hpp"
#include "app/desktop/UiRenderer.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/ManualClock.hpp"

namespace {

// The game's window, renderers and the test level, ready to draw.
struct Desktop {
    bw::Engine engine;
    std::unique_ptr<bw::DesktopWindow> window;
    std::unique_ptr<bw::SpriteAtlas> atlas;
    std::unique_ptr<bw::SceneRenderer> scene;
    std::unique_ptr<bw::UiRenderer> ui;
    bw::ManualClock clock;

    Desktop(int width, int height) {
        // Silent unless BW_BENCH_SOUND=1: then the sound device plays (music streaming included).
        bw::AudioSystem::SetHeadless(std::getenv("BW_BENCH_SOUND") == nullptr);
        bw::Options options;
        options.contentDir = BW_CONTENT_DIR;
        options.scene = "test_level";
        bw::GameSetup::PrepareProcess(options);
        window = std::make_unique<bw::DesktopWindow>(engine, "bench", width, height);
        // Frames as fast as they can be drawn, not at the display's rate.
        SDL_GL_SetSwapInterval(0);
        bw::GameSetup::PrepareEngine(engine, options);
        atlas = std::make_unique<bw::SpriteAtlas>(bw::SpriteAtlas::DefaultFolder());
        scene = std::make_unique<bw::SceneRenderer>(engine, atlas.get());
        engine.AddSystem(*scene);
        ui = std::make_unique<bw::UiRenderer>(engine, scene.get(), atlas.get());
        engine.AddSystem(*ui);
        engine.LoadScene(options.scene);
        engine.FinishFrame();
        // Warm up: the first frames upload meshes, text and the shadow map.
        for (int i = 0; i < 10; ++i) Frame();
    }
    ~Desktop() {
        engine.RemoveSystem(*ui);
        engine.RemoveSystem(*scene);
        ui.reset();
        scene.reset();
        atlas.reset();
    }
    void Frame() {
        window->PumpEvents();
        window->BeginFrame();
        engine.Tick(clock);
        window->FinishFrame();
        window->Swap();
    }
};

bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) return true;
    state.SkipWithError("no display: run under xvfb-run (see the comment at the top)");
    return false;
}

// Whole frames of the game: input, the engine's step, both renderers and the swap.
void BM_TestLevelFrame(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    Desktop desktop(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    desktop.window->SetSmoothEdges(
        state.range(2) == 1 ? bw::Settings::SmoothEdges::On : bw::Settings::SmoothEdges::Auto, true);
    desktop.Frame();  // makes the multisampled framebuffer, when on, before the timing
    bw::SceneRenderer* scene = desktop.scene.get();
    bw::UiRenderer* ui = desktop.ui.get();
    double rendererSeconds = 0, rendererWall = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        desktop.window->PumpEvents();
        desktop.window->BeginFrame();
        const std::size_t before = bw::bench::Allocations();
        desktop.engine.Tick(desktop.clock);
        allocations += bw::bench::Allocations() - before;
        desktop.window->FinishFrame();
        rendererSeconds += scene->LastCpuSeconds() + ui->LastCpuSeconds();
        rendererWall += scene->LastWallSeconds() + ui->LastWallSeconds();
        desktop.window->Swap();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["renderer_cpu_ms"] = rendererSeconds * 1000.0 / frames;
    state.counters["renderer_wall_ms"] = rendererWall * 1000.0 / frames;
    state.counters["draws"] = static_cast<double>(scene->LastDrawCount());
    state.counters["smooth_edges"] = desktop.window->SmoothEdgesOn() ? 1.0 : 0.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
// The renderers alone drawing the same moment again and again: their allocations per frame.
void BM_RenderersOnly(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    Desktop desktop(540, 960);
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = bw::bench::Allocations();
        desktop.window->BeginFrame();
        desktop.scene->Render();
        desktop.ui->Render();
        desktop.window->FinishFrame();
        allocations += bw::bench::Allocations() - before;
        desktop.window->Swap();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RenderersOnly)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Restarts of the guard level in the window, each drawn for ten frames (see MeasureRestarts).
void BM_WindowedRestarts(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    Desktop desktop(540, 960);
    const auto restart = [&] {
        desktop.engine.LoadScene("guard_level");
        desktop.engine.FinishFrame();
        for (int f = 0; f < 10; ++f) desktop.Frame();
    };
    for (auto _ : state) bw::bench::MeasureRestarts(state, restart);
}
BENCHMARK(BM_WindowedRestarts)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_TestLevelFrame)
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
