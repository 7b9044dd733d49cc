// Cost of the tween step with many tweens running, per tween and in allocations per frame.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/object/Object.hpp"
#include "engine/tween/TweenManager.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Adds nothing to Object; it exists only so that a tween can be given a live target.
struct Dummy : bw::Object {};

// Runs frames of the tween step and reports the time per running tween and allocations per frame.
void RunFrames(benchmark::State& state, bw::TweenManager& tweens, std::size_t running) {
    double time = 0;
    tweens.Update(time);  // start values are read on the first step
    std::size_t allocations = 0;
    for (auto _ : state) {
        // Update takes the running total of seconds, not the length of a frame, so the time must
        // keep growing from the zero used for the first step.
        time += kFrame;
        const std::size_t before = bw::bench::Allocations();
        tweens.Update(time);
        allocations += bw::bench::Allocations() - before;
    }
    // The rate flag multiplies the tween count by the iterations and divides by the elapsed time;
    // the invert flag turns that into seconds per tween. With 1000 tweens and 50 us a frame it
    // shows 50 ns.
    state.counters["time_per_tween"] =
        benchmark::Counter(static_cast<double>(running),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(running));
}

void BM_FloatTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count);
    bw::TweenManager tweens;
    // Durations run from 0.5 to 0.599 s in steps of a millisecond, so the tweens do not all turn
    // round on the same frame.
    for (std::size_t i = 0; i < count; ++i) {
        // The lambdas keep a bare pointer into the vector. That holds because the vector gets its
        // full size up front and never grows, and because it is declared before the manager and so
        // is destroyed after it.
        float* v = &values[i];
        // The loop count of -1 keeps each tween going however many iterations the library picks;
        // RunFrames divides by a fixed number of running tweens and would be wrong if some
        // finished.
        tweens
            .To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f,
                0.5 + 0.001 * static_cast<double>(i % 100))
            .SetLoops(-1, bw::LoopType::Yoyo);
    }
    RunFrames(state, tweens, count);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_FloatTweens)->Arg(1000)->Arg(10000);

void BM_Vec3Tweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<glm::vec3> values(count);
    bw::TweenManager tweens;
    for (std::size_t i = 0; i < count; ++i) {
        glm::vec3* v = &values[i];
        // Here all tweens share one duration, so they restart together: 0.75 s is 45 frames of
        // 1/60 s. This makes the restart frames the heaviest case, where the float tweens spread
        // theirs out.
        tweens.To([v] { return *v; }, [v](const glm::vec3& x) { *v = x; }, glm::vec3(1, 2, 3), 0.75)
            .SetEase(bw::Ease::InOutCubic)
            .SetLoops(-1, bw::LoopType::Restart);
    }
    RunFrames(state, tweens, count);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Vec3Tweens)->Arg(1000)->Arg(10000);

// Colours (four floats) fading in and out with the default ease, as highlights do.
void BM_ColourTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    // Alpha starts at 0 and is read by the getter on the first step, so each colour fades from
    // clear white to the opaque end value and back.
    std::vector<glm::vec4> values(count, glm::vec4(1, 1, 1, 0));
    bw::TweenManager tweens;
    for (std::size_t i = 0; i < count; ++i) {
        glm::vec4* v = &values[i];
        tweens
            .To([v] { return *v; }, [v](const glm::vec4& x) { *v = x; }, glm::vec4(1, 0.5f, 0.25f, 1),
                0.4 + 0.001 * static_cast<double>(i % 100))
            .SetLoops(-1, bw::LoopType::Yoyo);
    }
    RunFrames(state, tweens, count);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_ColourTweens)->Arg(1000)->Arg(10000);

// The same with a live target per tween, as game objects' tweens have, and an update callback.
void BM_TargetedVec3TweensWithCallbacks(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<glm::vec3> values(count);
    // Each target has its own heap allocation, so the raw pointer given to a tween stays good
    // while this vector grows. Targets and the update counter are both declared before the
    // manager, so they outlive the tweens that refer to them.
    std::vector<std::unique_ptr<Dummy>> targets;
    int updates = 0;
    bw::TweenManager tweens;
    for (std::size_t i = 0; i < count; ++i) {
        glm::vec3* v = &values[i];
        targets.push_back(std::make_unique<Dummy>());
        tweens
            .To([v] { return *v; }, [v](const glm::vec3& x) { *v = x; }, glm::vec3(1, 2, 3), 0.75,
                targets.back().get())
            .SetLoops(-1, bw::LoopType::Yoyo)
            .OnUpdate([&updates] { ++updates; });
    }
    RunFrames(state, tweens, count);
    // The counter is used here so that the compiler cannot drop the increments made by the
    // callbacks.
    benchmark::DoNotOptimize(updates);
}
BENCHMARK(BM_TargetedVec3TweensWithCallbacks)->Arg(1000)->Arg(10000);

// Short sequences that finish and are replaced every frame: pool reuse under churn.
void BM_SequenceChurn(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count);
    bw::TweenManager tweens;
    double time = 0;
    // Unlike RunFrames, this counts over the whole loop, since building the sequences is part of
    // the cost being measured. Allocations made while the pools first grow are therefore included
    // and spread over all the sequences.
    const std::size_t before = bw::bench::Allocations();
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            float* v = &values[i];
            // Both steps last zero seconds, so a single Update can carry the value to 1.1 and then
            // back to 1.0 and finish the sequence. Each sequence uses three pooled items: itself
            // and its two tweens.
            tweens.CreateSequence()
                .Append(tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.1f, 0.0))
                .Append(tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.0));
        }
        // The update comes before the time moves on, so the first batch runs at time 0.
        tweens.Update(time);
        time += kFrame;
    }
    state.counters["allocs_per_sequence"] = static_cast<double>(bw::bench::Allocations() - before) /
                                            static_cast<double>(state.iterations() * count);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_SequenceChurn)->Arg(1000);

}  // namespace
