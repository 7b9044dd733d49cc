// Per-frame cost of the engine's frame loop with many running behaviours.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"

#include <cstdlib>
#include <new>

#include "engine/object/Engine.hpp"
#include "engine/time/ManualClock.hpp"

namespace {

// A deliberately small behaviour, so that the measured time is mostly the engine's own: it does
// one addition and one read and write of its transform.
class Mover : public bw::Behaviour {
public:
    float phase = 0;
    void Update() override {
        phase += static_cast<float>(DeltaTime());
        auto& t = GetTransform();
        // The position changes in every update, so the cost of a changed transform is part of each
        // frame.
        t.SetLocalPosition(t.LocalPosition() + glm::vec3(0.001f, 0, 0));
    }
};

void BM_FrameWithBehaviours(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    bw::Engine engine;
    bw::ManualClock clock;
    // Each object carries a single Mover, so `count` is the number of objects as well as of
    // behaviours.
    for (int i = 0; i < count; ++i) engine.CreateGameObject("mover").AddComponent<Mover>();
    for (int i = 0; i < 10; ++i) engine.Tick(clock);  // warm-up: Starts, buffers
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = bw::bench::Allocations();
        engine.Tick(clock);
        allocations += bw::bench::Allocations() - before;
    }
    state.counters["behaviours"] = count;
    // Seconds per behaviour per frame (printed with an SI prefix: "52n" is 52 ns).
    state.counters["time_per_behaviour"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // An average over the run: 5 allocations in 1000 frames show as 0.005. The lower bound of 1
    // keeps the division defined when no iteration ran.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(1000);

}  // namespace
