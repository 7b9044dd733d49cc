// Frames per second of the windowed game on the test level, and the CPU time of the renderers' own
// work in a frame (collecting what to draw and issuing the draws; the GPU's work and the swap are
// in the frame rate only). Needs a display; on a machine without one, run it under Xvfb with the
// software OpenGL (see docs/desktop.md):
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -s "-screen 0 1280x2048x24" build/release/bench/bench_desktop
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"

#include <cstdlib>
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

void BM_TestLevelFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        state.SkipWithError("no display: run under xvfb-run (see the comment at the top)");
        return;
    }
    bw::AudioSystem::SetHeadless(true);
    bw::Options options;
    options.contentDir = BW_CONTENT_DIR;
    options.scene = "test_level";
    bw::GameSetup::PrepareProcess(options);
    bw::Engine engine;
    auto window = std::make_unique<bw::DesktopWindow>(engine, "bench", width, height);
    // Frames as fast as they can be drawn, not at the display's rate.
    SDL_GL_SetSwapInterval(0);
    bw::GameSetup::PrepareEngine(engine, options);
    auto atlas = std::make_unique<bw::SpriteAtlas>(bw::SpriteAtlas::DefaultFolder());
    auto scene = std::make_unique<bw::SceneRenderer>(engine, atlas.get());
    engine.AddSystem(*scene);
    auto ui = std::make_unique<bw::UiRenderer>(engine, scene.get(), atlas.get());
    engine.AddSystem(*ui);
    engine.LoadScene(options.scene);
    engine.FinishFrame();
    bw::ManualClock clock;
    // Warm up: the first frames upload meshes, text and the shadow map.
    for (int i = 0; i < 10; ++i) {
        window->PumpEvents();
        engine.Tick(clock);
        window->Swap();
    }
    double rendererSeconds = 0, rendererWall = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        window->PumpEvents();
        const std::size_t before = bw::bench::Allocations();
        engine.Tick(clock);
        allocations += bw::bench::Allocations() - before;
        rendererSeconds += scene->LastCpuSeconds() + ui->LastCpuSeconds();
        rendererWall += scene->LastWallSeconds() + ui->LastWallSeconds();
        window->Swap();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["renderer_cpu_ms"] = rendererSeconds * 1000.0 / frames;
    state.counters["renderer_wall_ms"] = rendererWall * 1000.0 / frames;
    state.counters["draws"] = static_cast<double>(scene->LastDrawCount());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    engine.RemoveSystem(*ui);
    engine.RemoveSystem(*scene);
    ui.reset();
    scene.reset();
    atlas.reset();
}
BENCHMARK(BM_TestLevelFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
