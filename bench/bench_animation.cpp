// Per-frame cost of animators (clips, events, transitions) and of playing audio sources.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioOutput.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/ManualClock.hpp"

namespace {

// Takes the footstep events and turns the walk on and off now and then, so that transitions run.
class Walker : public bw::Behaviour {
public:
    int steps = 0;
    int frame = 0;
    bw::Animator* animator = nullptr;
    void Step() { ++steps; }
    void Update() override {
        // The flag flips every 90 updates: at frame 90 the quotient is 1 and walking goes on, at
        // 180 it is 2 and walking goes off.
        if (++frame % 90 == 0) animator->SetBool("Moving", (frame / 90) % 2 == 1);
    }
};

std::shared_ptr<const bw::AnimatorController> WalkController() {
    return std::make_shared<const bw::AnimatorController>(
        bw::AnimatorController::Parse(nlohmann::ordered_json::parse(R"({
          "parameters": { "Moving": false },
          "triggers": ["Jump"],
          "states": [
            { "name": "Idle", "length": 1.2, "loop": true },
            { "name": "Walk", "length": 0.6, "loop": true, "events": [
              { "time": 0.1, "operation": "Step" }, { "time": 0.4, "operation": "Step" } ] },
            { "name": "Jump", "length": 0.5 } ],
          "transitions": [
            { "from": "*", "to": "Jump", "conditions": [ { "trigger": "Jump" } ] },
            { "from": "Idle", "to": "Walk", "conditions": [ { "bool": "Moving" } ] },
            { "from": "Walk", "to": "Idle", "conditions": [ { "bool": "Moving", "equals": false } ] },
            { "from": "Jump", "to": "Idle", "exitTime": true } ]
        })"),
                                      "bench"));
}

// Shared loop of both benchmarks: it warms the engine up, then times perFrame together with one
// tick per iteration. `count` is the number of components the time is divided by.
template <class F>
void Measure(benchmark::State& state, bw::Engine& engine, bw::ManualClock& clock, double count,
             F&& perFrame) {
    for (int i = 0; i < 200; ++i) engine.Tick(clock);  // warm-up: Starts, buffers, a few transitions
    std::size_t allocations = 0;
    for (auto _ : state) {
        // Runs before the allocation reading, so what it allocates is left out of
        // allocs_per_frame, while its time still counts. The warm-up ticks do not call it.
        perFrame();
        const std::size_t before = bw::bench::Allocations();
        engine.Tick(clock);
        allocations += bw::bench::Allocations() - before;
    }
    const auto iterations = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    // An inverted rate is elapsed time divided by the value, here seconds per component per frame:
    // 1000 components over 500 iterations in 1 s give 1 / 500000 s, or 2 us.
    state.counters["time_per_component"] =
        benchmark::Counter(count * iterations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / iterations;
}

void BM_FrameWithAnimators(benchmark::State& state) {
    // The benchmark library may call this function several times while it settles on an iteration
    // count. The static makes the registration in the global registry happen once, while the
    // engine below is built anew on each call.
    static const bool registered = [] {
        bw::ComponentRegistry::Global().Register<Walker>("BenchWalker").Operation("Step", &Walker::Step);
        return true;
    }();
    (void)registered;
    const auto count = static_cast<int>(state.range(0));
    bw::Engine engine;
    bw::ManualClock clock;
    // One controller serves all the animators, so its JSON is parsed once per run and outside the
    // timing.
    const auto controller = WalkController();
    for (int i = 0; i < count; ++i) {
        bw::GameObject& o = engine.CreateGameObject("walker");
        Walker& walker = o.AddComponent<Walker>();
        // Walker 30 starts at frame 30 and so flips its flag after 60 updates, walker 89 after
        // just one. Without the offset all the walkers would flip in the same frame.
        walker.frame = i % 90;  // spread the transitions over frames
        // Must be set before the first tick, since Walker::Update uses the pointer without a
        // check.
        walker.animator = &o.AddComponent<bw::Animator>();
        walker.animator->SetController(controller);
    }
    Measure(state, engine, clock, count, [] {});
    state.counters["animators"] = count;
}
BENCHMARK(BM_FrameWithAnimators)->Arg(1000);

void BM_FrameWithPlayingSounds(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    bw::Engine engine;
    bw::ManualClock clock;
    bw::AudioSystem& audio = engine.GetOrAddSystem<bw::AudioSystem>();
    audio.UseOutput(std::make_unique<bw::NullAudioOutput>());
    // The name has to match the one given to SetClip below.
    audio.AddClip(bw::AudioClip("hum", 22050, std::vector<std::int16_t>(22050, 100)));
    audio.SetListener(&engine.CreateGameObject("listener"));
    std::vector<bw::AudioSource*> sources;
    for (int i = 0; i < count; ++i) {
        bw::AudioSource& s = engine.CreateGameObject("laser").AddComponent<bw::AudioSource>();
        s.SetClip("hum");
        // Looping keeps the sources playing however many iterations the library chooses to run.
        s.SetLoop(true);
        s.Play();
        sources.push_back(&s);
    }
    float x = 0;
    Measure(state, engine, clock, count, [&] {
        // x grows on each call, so every source gets a new position before each measured tick
        // while the listener's is left alone.
        x += 0.01f;
        for (bw::AudioSource* s : sources) s->GetTransform().SetPosition({x, 0, 0});
    });
    state.counters["sources"] = count;
}
BENCHMARK(BM_FrameWithPlayingSounds)->Arg(500);

}  // namespace
