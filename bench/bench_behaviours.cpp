// Per-frame cost of the engine's frame loop with many running behaviours.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "engine/object/Engine.hpp"
#include "engine/time/ManualClock.hpp"

namespace {

std::size_t g_allocations = 0;

class Mover : public bw::Behaviour {
public:
    float phase = 0;
    void Update() override {
        phase += static_cast<float>(DeltaTime());
        auto& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + glm::vec3(0.001f, 0, 0));
    }
};

void BM_FrameWithBehaviours(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    bw::Engine engine;
    bw::ManualClock clock;
    for (int i = 0; i < count; ++i) engine.CreateGameObject("mover").AddComponent<Mover>();
    for (int i = 0; i < 10; ++i) engine.Tick(clock);  // warm-up: Starts, buffers
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = g_allocations;
        engine.Tick(clock);
        allocations += g_allocations - before;
    }
    state.counters["behaviours"] = count;
    // Seconds per behaviour per frame (printed with an SI prefix: "52n" is 52 ns).
    state.counters["time_per_behaviour"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(1000);

}  // namespace

// Counting replacement of the global allocator. Out of line so that the compiler does not pair
// malloc and free across it and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
