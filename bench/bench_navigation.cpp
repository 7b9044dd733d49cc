// Navigation costs on a level-sized world: building the mesh when a level loads, and one crowd
// update (the per-frame step) for a level's worth of walking agents.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavMeshSystem.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"

namespace {

void AddBox(bw::Engine& engine, const glm::vec3& center, const glm::vec3& size) {
    bw::GameObject& object = engine.CreateGameObject("Box");
    object.GetTransform().SetPosition(center);
    object.AddComponent<bw::BoxCollider>().size = size;
}

// A 20 x 40 m floor fenced by four walls, with 36 walls and crates inside: rows of wall pieces with
// gaps between them, and crates in the rooms they make.
void BuildLevel(bw::Engine& engine) {
    AddBox(engine, {0, -0.1f, 0}, {20, 0.2f, 40});
    AddBox(engine, {0, 1, -20}, {20, 2, 0.3f});
    AddBox(engine, {0, 1, 20}, {20, 2, 0.3f});
    AddBox(engine, {-10, 1, 0}, {0.3f, 2, 40});
    AddBox(engine, {10, 1, 0}, {0.3f, 2, 40});
    for (int row = 0; row < 6; ++row) {
        const float z = -15.0f + 6.0f * static_cast<float>(row);
        for (int piece = 0; piece < 3; ++piece)
            AddBox(engine, {-6.5f + 6.5f * static_cast<float>(piece), 1, z}, {4.5f, 2, 0.3f});
        for (int crate = 0; crate < 3; ++crate)
            AddBox(engine, {-6.0f + 6.0f * static_cast<float>(crate), 0.5f, z + 3}, {1.2f, 1, 1.2f});
    }
}

void BM_NavMeshBuild(benchmark::State& state) {
    bw::Engine engine;
    BuildLevel(engine);
    bw::NavMeshSystem& nav = bw::NavMeshSystem::Of(engine);
    for (auto _ : state) {
        nav.Build();
        benchmark::DoNotOptimize(nav.PolygonCount());
    }
    state.counters["polygons"] = nav.PolygonCount();
    state.counters["tiles"] = nav.World().TileCount();
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    bw::Engine engine;
    BuildLevel(engine);
    std::vector<bw::NavMeshAgent*> agents;
    std::vector<glm::vec3> ends;
    for (int i = 0; i < count; ++i) {
        // Agents walk the length of the level and back, two to a lane, so that they meet and pass.
        const float x = -8.0f + 16.0f * static_cast<float>(i % 10) / 9.0f;
        const float z = i < 10 ? -18.5f : 18.5f;
        bw::GameObject& object = engine.CreateGameObject("Agent");
        object.GetTransform().SetPosition({x, 0, z});
        agents.push_back(&object.AddComponent<bw::NavMeshAgent>());
        ends.push_back({x, 0, -z});
    }
    bw::NavMeshSystem& nav = bw::NavMeshSystem::Of(engine);
    nav.Build();
    for (std::size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination(ends[i]);
    for (int i = 0; i < 60; ++i) engine.Tick(1.0 / 60);  // warm-up: paths planned, buffers grown

    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = bw::bench::Allocations();
        nav.EarlyUpdate();  // one crowd step of 1/60 s (the clock's last frame)
        allocations += bw::bench::Allocations() - before;
        for (std::size_t i = 0; i < agents.size(); ++i) {
            if (agents[i]->HasPath()) continue;
            ends[i].z = -ends[i].z;
            agents[i]->SetDestination(ends[i]);
        }
    }
    state.counters["agents"] = count;
    state.counters["allocs_per_update"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_CrowdUpdate)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
