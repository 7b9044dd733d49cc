// Per-frame cost of the UI: pointer routing on a HUD-sized canvas, an idle frame, and hit tests.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"

#include <cstdlib>
#include <new>

#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/ManualClock.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/FixedJoystick.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiEventSystem.hpp"

namespace {

// `count` buttons with labels in panels of ten, plus a joystick; returns the last button's centre.
glm::vec2 BuildHud(bw::Engine& engine, int count) {
    bw::GameObject& root = engine.CreateGameObject("Canvas");
    root.AddComponent<bw::RectTransform>();
    root.AddComponent<bw::CanvasScaler>();
    root.AddComponent<bw::Canvas>();
    // Stays null when count is below 10, because no panel is made then, and the return line
    // dereferences it. Callers must pass at least 10; a count that is not a multiple of ten is
    // rounded down.
    bw::RectTransform* last = nullptr;
    for (int p = 0; p < count / 10; ++p) {
        bw::GameObject& panel = engine.CreateGameObject("Panel", &root.GetTransform());
        auto& pr = panel.AddComponent<bw::RectTransform>();
        pr.anchorMin = {0, 0};
        pr.anchorMax = {1, 1};
        panel.AddComponent<bw::Image>().color.a = 0.2f;
        for (int i = 0; i < 10; ++i) {
            bw::GameObject& b = engine.CreateGameObject("Button", &panel.GetTransform());
            auto& r = b.AddComponent<bw::RectTransform>();
            // Buttons are 70 wide on a pitch of 80, leaving gaps of 10. Each panel is one row:
            // panel 2, button 3 sits at x = -400 + 240 = -160 and y = -800 + 160 = -640.
            r.anchoredPosition = {-400.0f + 80.0f * i, -800.0f + 80.0f * p};
            r.sizeDelta = {70, 70};
            b.AddComponent<bw::Image>();
            b.AddComponent<bw::Button>();
            bw::GameObject& label = engine.CreateGameObject("Label", &b.GetTransform());
            auto& lr = label.AddComponent<bw::RectTransform>();
            // The anchors span the whole button and sizeDelta adds nothing to that, so the label
            // follows the button's size.
            lr.anchorMin = {0, 0};
            lr.anchorMax = {1, 1};
            lr.sizeDelta = {0, 0};
            label.AddComponent<bw::Text>().text = "OK";
            // This address is kept while more components and objects are added, so it relies on a
            // component staying where it was created.
            last = &r;
        }
    }
    bw::GameObject& stick = engine.CreateGameObject("Joystick", &root.GetTransform());
    stick.AddComponent<bw::RectTransform>().anchoredPosition = {0, -700};
    stick.AddComponent<bw::Image>();
    bw::GameObject& knob = engine.CreateGameObject("Handle", &stick.GetTransform());
    knob.AddComponent<bw::RectTransform>().sizeDelta = {40, 40};
    knob.AddComponent<bw::Image>();
    stick.AddComponent<bw::FixedJoystick>();
    return last->ScreenRect().Center();
}

template <class F>
void Measure(benchmark::State& state, bw::Engine& engine, F&& feed) {
    // One clock serves the warm-up and the measured frames, so the engine sees time run on without
    // a jump between them.
    bw::ManualClock clock;
    for (int i = 0; i < 10; ++i) {
        // Input is fed before the tick so that the same frame handles it. In the measured loop the
        // feed is timed too, but its allocations are not counted.
        feed(i);
        engine.Tick(clock);  // warm-up: Starts, buffers
    }
    std::size_t allocations = 0;
    // Numbering starts again at 0. The warm-up ended on 9, an odd number, so a feed that
    // alternates by parity keeps alternating across the join.
    int frame = 0;
    for (auto _ : state) {
        feed(frame++);
        const std::size_t before = bw::bench::Allocations();
        engine.Tick(clock);
        allocations += bw::bench::Allocations() - before;
    }
    // The lower bound of 1 keeps the division defined if no iteration ran.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// Every frame a press or a release on the top-most button: a hit test through the whole canvas.
void BM_TapFrame(benchmark::State& state) {
    bw::Engine engine;
    const glm::vec2 target = BuildHud(engine, static_cast<int>(state.range(0)));
    bw::Input& input = bw::Input::Of(engine);
    // Even frames hold the pointer down and odd frames let it go at the same point, so every two
    // frames make one full tap. The target is the last button built, at the end of the last panel.
    Measure(state, engine, [&](int frame) { input.SetPointer(target, frame % 2 == 0); });
    state.counters["buttons"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_TapFrame)->Arg(100)->Arg(400);

// A frame with the keyboard held on the joystick and no pointer activity.
void BM_IdleFrame(benchmark::State& state) {
    bw::Engine engine;
    BuildHud(engine, static_cast<int>(state.range(0)));
    bw::Input& input = bw::Input::Of(engine);
    // Set once and never released; the empty feed below leaves it held through the warm-up and
    // every measured frame.
    input.SetKey("w", true);
    Measure(state, engine, [](int) {});
    state.counters["buttons"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_IdleFrame)->Arg(100)->Arg(400);

// The drawing list the renderer asks for every frame.
void BM_DrawingOrder(benchmark::State& state) {
    bw::Engine engine;
    BuildHud(engine, static_cast<int>(state.range(0)));
    bw::ManualClock clock;
    // One frame runs first so that the components have started before the list is asked for. No
    // tick follows inside the loop, so each call sees the same unchanged canvas.
    engine.Tick(clock);
    bw::UiEventSystem& ui = bw::UiEventSystem::Of(engine);
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = bw::bench::Allocations();
        benchmark::DoNotOptimize(ui.GraphicsInDrawingOrder().size());
        allocations += bw::bench::Allocations() - before;
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_DrawingOrder)->Arg(400);

}  // namespace
