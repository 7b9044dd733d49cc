// Per-frame cost of guards: one guard's vision (detection and cone mesh) among 40 walls, and whole
// frames of a level with 20 patrolling guards.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"

#include <string>

#include <fmt/format.h>

#include "engine/EngineComponents.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "engine/time/ManualClock.hpp"
#include "engine/util/Random.hpp"
#include "game/GameComponents.hpp"
#include "game/guards/EnemyControl.hpp"
#include "game/guards/FieldOfView.hpp"

namespace {

// A 40 × 40 m floor with 40 walls scattered over it (the same ones every run), the thief, and
// `guards` guards on short patrols. The first guard stands at the origin facing +Z with the thief
// 5 m ahead behind a wall: the cone is open on both sides of that wall, and detection casts its ray
// every frame without ever seeing the thief.
std::string Level(int guards) {
    // The fixed seed makes the layout repeatable as long as the order of the draws below stays the
    // same; an extra draw shifts everything that follows it.
    bw::Random random(11);
    std::string objects = R"({"id": "floor", "position": [0, -0.1, 0], "components": [
        {"type": "BoxCollider", "size": [40, 0.2, 40]}]},
      {"id": "player", "tag": "Player", "layer": 8, "position": [0, 0.3, 5], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "CapsuleCollider", "center": [0, 0.6, 0],
         "radius": 0.35, "height": 1.8}, {"type": "PlayerControls"}]},
      {"id": "w0", "tag": "Wall", "layer": 10, "position": [0, 0.9, 3], "components": [
        {"type": "BoxCollider", "size": [2, 2.2, 0.4]}]})";
    // Starts at 1 because w0, the wall that hides the thief, is placed by hand above; 39 more make
    // 40. The walls are drawn before the guards, so their layout doesn't depend on `guards`.
    for (int i = 1; i < 40; ++i) {
        // Separate declarators are evaluated left to right. Drawing inside the argument list of
        // fmt::format would leave the order of x and z to the compiler.
        const float x = random.Range(-18.0f, 18.0f), z = random.Range(-18.0f, 18.0f);
        const bool across = random.Range(0, 2) == 0;
        // Each object's text begins with its comma, since the list already holds the floor, the
        // player and w0. Doubled braces come out as single ones.
        objects += fmt::format(R"(,
      {{"id": "w{}", "tag": "Wall", "layer": 10, "position": [{}, 0.9, {}], "components": [
        {{"type": "BoxCollider", "size": [{}, 2.2, {}]}}]}})",
                               i, x, z, across ? 3.0f : 0.4f, across ? 0.4f : 3.0f);
    }
    for (int g = 0; g < guards; ++g) {
        const float x = g == 0 ? 0.0f : random.Range(-16.0f, 16.0f),
                    z = g == 0 ? 0.0f : random.Range(-16.0f, 16.0f);
        // The first guard gets an empty waypoint list and so has no patrol. Another one at x = 2,
        // z = -5 gets [2, 0, -5], [5, 0, -5], a stretch of 3 m along X.
        const std::string path = g == 0 ? "" : fmt::format("[{}, 0, {}], [{}, 0, {}]", x, z, x + 3, z);
        // {0} is reused to tie the guard to its cone: g0 refers to "@g0-cone", and that object
        // names "@g0" as its parent. The obstacleMask 1024 is 1 << 10, the bit of layer 10 that
        // the walls are on.
        objects += fmt::format(R"(,
      {{"id": "g{0}", "name": "g{0}", "tag": "Enemy", "layer": 9, "position": [{1}, 0, {2}], "components": [
        {{"type": "Rigidbody", "isKinematic": true}}, {{"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}},
        {{"type": "NavMeshAgent", "stoppingDistance": 0.2}},
        {{"type": "WaypointTraveller", "waypoints": [{3}], "pingPong": true, "speed": 1.5}},
        {{"type": "EnemyControl", "followTime": 6, "runSpeed": 4, "viewVisual": "@g{0}-cone:ViewVisual"}},
        {{"type": "FieldOfView", "viewRadius": 6, "viewAngle": 90, "obstacleMask": 1024, "meshResolution": 1,
          "edgeResolveIterations": 4, "edgeDstThreshold": 0.5, "viewMeshFilter": "@g{0}-cone:MeshFilter"}}]}},
      {{"id": "g{0}-cone", "parent": "@g{0}", "components": [{{"type": "MeshFilter"}}, {{"type": "MeshRenderer"}},
        {{"type": "ViewVisual"}}]}})",
                               g, x, z, path);
    }
    return fmt::format(R"({{"name": "guards", "objects": [{}]}})", objects);
}

// Builds the level and runs it in. The component types are registered and the systems installed
// before the scene is loaded, because the scene text names its components by type.
struct GuardLevel {
    explicit GuardLevel(int guards) {
        bw::AudioSystem::SetHeadless(true);  // the footsteps are not what is measured
        bw::RegisterEngineComponents(bw::ComponentRegistry::Global());
        bw::RegisterGameComponents(bw::ComponentRegistry::Global());
        bw::InstallEngineSystems(engine);
        // Stays empty, as the generated scene uses no templates.
        bw::TemplateLibrary templates;
        engine.LoadScene(bw::SceneFile::Parse(Level(guards), "guards.json", templates));
        engine.FinishFrame();
        for (int i = 0; i < 30; ++i) engine.Tick(clock);  // patrols started, buffers warm
    }
    bw::Engine engine;
    bw::ManualClock clock;
};

void AllocationCounters(benchmark::State& state, std::size_t allocations) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
// Kept apart from AllocationCounters because only the whole-frame benchmark steps the engine while
// it measures.
void PhysicsAllocationCounter(benchmark::State& state, std::size_t allocations) {
    state.counters["bullet_allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_OneGuardVision(benchmark::State& state) {
    GuardLevel level(1);
    // The level has a single guard, so this is the view of the one at the origin.
    bw::FieldOfView* view = level.engine.FindObjectOfType<bw::FieldOfView>();
    // Done once before the loop, since nothing there ticks the engine and the level stays as the
    // warm-up left it.
    bw::PhysicsWorld::Of(level.engine).SyncTransforms();
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = bw::bench::Allocations();
        view->FindPlayer();
        view->DrawFieldOfView();
        allocations += bw::bench::Allocations() - before;
    }
    // Checked after the loop so that it costs no measured time. A guard that is no longer walking
    // has noticed the thief, and the run is then marked as an error instead of reporting a
    // different case.
    if (view->enemyControl->GetStatus() != "walk") state.SkipWithError("the guard saw the thief");
    // Size of the last cone drawn, a sign of how much mesh work one call does.
    state.counters["cone_vertices"] = static_cast<double>(view->viewMesh->Vertices().size());
    AllocationCounters(state, allocations);
}
BENCHMARK(BM_OneGuardVision)->Unit(benchmark::kMicrosecond);

// Measures complete ticks, and reads both allocation counters around each one because neither
// includes the other's blocks.
void BM_FrameWithGuards(benchmark::State& state) {
    GuardLevel level(static_cast<int>(state.range(0)));
    std::size_t allocations = 0;
    std::size_t physicsAllocations = 0;
    for (auto _ : state) {
        const std::size_t before = bw::bench::Allocations();
        const std::size_t physicsBefore = bw::bench::PhysicsAllocations();
        level.engine.Tick(level.clock);
        allocations += bw::bench::Allocations() - before;
        physicsAllocations += bw::bench::PhysicsAllocations() - physicsBefore;
    }
    state.counters["guards"] = static_cast<double>(state.range(0));
    AllocationCounters(state, allocations);
    PhysicsAllocationCounter(state, physicsAllocations);
}
BENCHMARK(BM_FrameWithGuards)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
