// Nearest-hit ray casts in a level-sized world: PhysicsWorld::Raycast against a plain Bullet rayTest
// loop over the very same Bullet world, and the allocations each makes per ray once warm.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/object/Engine.hpp"
#include "engine/object/Euler.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/util/Random.hpp"

namespace {

// Every heap allocation: C++ new (the engine) and what Bullet's heap takes from the system.
std::size_t AllAllocations() {
    return bw::bench::Allocations() + bw::bench::PhysicsAllocations();
}

constexpr int kRays = 10000;
constexpr int kBoxes = 60;
constexpr float kWidth = 20.0f;
constexpr float kLength = 40.0f;
constexpr float kSight = 12.0f;  // how far a guard looks

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;  // not unit length: PhysicsWorld normalises it
};

// A 20 x 40 m level: floor, four outer walls and 60 boxes (walls, crates, pillars), with rays from eye
// height in every direction, slightly down, as vision cones cast them.
struct Level {
    bw::Engine engine;
    bw::PhysicsWorld& physics = bw::PhysicsWorld::Of(engine);
    std::vector<Ray> rays;

    Level() {
        bw::Random random(7);
        auto box = [&](const glm::vec3& position, const glm::vec3& size, float yaw, int layer) {
            bw::GameObject& o = engine.CreateGameObject("Box");
            o.SetLayer(layer);
            o.GetTransform().SetPosition(position);
            o.GetTransform().SetRotation(bw::EulerToQuat({0, yaw, 0}));
            o.AddComponent<bw::BoxCollider>().size = size;
        };
        box({kWidth / 2, -0.5f, kLength / 2}, {kWidth, 1, kLength}, 0, 0);
        box({-0.1f, 1.5f, kLength / 2}, {0.2f, 3, kLength}, 0, 10);
        box({kWidth + 0.1f, 1.5f, kLength / 2}, {0.2f, 3, kLength}, 0, 10);
        box({kWidth / 2, 1.5f, -0.1f}, {kWidth, 3, 0.2f}, 0, 10);
        box({kWidth / 2, 1.5f, kLength + 0.1f}, {kWidth, 3, 0.2f}, 0, 10);
        for (int i = 4; i < kBoxes; ++i) {
            const glm::vec3 size(random.Range(0.3f, 4.0f), random.Range(0.5f, 3.0f),
                                 random.Range(0.3f, 4.0f));
            const glm::vec3 at(random.Range(1.0f, kWidth - 1), size.y / 2, random.Range(1.0f, kLength - 1));
            box(at, size, random.Range(0.0f, 90.0f), random.Range(0, 4) == 0 ? 11 : 10);
        }
        for (int i = 0; i < kRays; ++i) {
            const float yaw = random.Range(0.0f, 6.2831853f);
            rays.push_back({{random.Range(0.5f, kWidth - 0.5f), 1.6f, random.Range(0.5f, kLength - 0.5f)},
                            {std::sin(yaw) * 2, random.Range(-0.3f, 0.0f), std::cos(yaw) * 2}});
        }
        engine.Tick(1.0 / 60);
        engine.Tick(1.0 / 60);  // a physics step: every collider is in the Bullet world
    }
};

Level& TheLevel() {
    static Level level;
    return level;
}

int CastWithPhysicsWorld(Level& level) {
    int hits = 0;
    for (const Ray& ray : level.rays)
        hits += level.physics.Raycast(ray.origin, ray.direction, kSight).has_value();
    return hits;
}

int CastWithBullet(Level& level, unsigned flags) {
    btDiscreteDynamicsWorld& world = level.physics.NativeWorld();
    int hits = 0;
    for (const Ray& ray : level.rays) {
        const glm::vec3 to = ray.origin + glm::normalize(ray.direction) * kSight;
        const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        btCollisionWorld::ClosestRayResultCallback result(from, btVector3(to.x, to.y, to.z));
        result.m_flags = flags;
        world.rayTest(from, result.m_rayToWorld, result);
        hits += result.hasHit();
    }
    return hits;
}

void ReportPerRay(benchmark::State& state, std::size_t allocations, int hits) {
    const auto rays = static_cast<double>(state.iterations()) * kRays;
    // Seconds per ray, printed with an SI prefix ("250n" is 250 ns).
    state.counters["time_per_ray"] =
        benchmark::Counter(rays, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_ray"] = static_cast<double>(allocations) / rays;
    state.counters["hit_share"] = static_cast<double>(hits) / kRays;
}

void BM_PhysicsWorldRaycast(benchmark::State& state) {
    Level& level = TheLevel();
    int hits = CastWithPhysicsWorld(level);  // warm-up
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = AllAllocations();
        hits = CastWithPhysicsWorld(level);
        allocations += AllAllocations() - before;
        benchmark::DoNotOptimize(hits);
    }
    ReportPerRay(state, allocations, hits);
}
BENCHMARK(BM_PhysicsWorldRaycast)->Unit(benchmark::kMillisecond);

// Every hit along each ray, into one buffer reused from ray to ray.
void BM_PhysicsWorldRaycastAll(benchmark::State& state) {
    Level& level = TheLevel();
    std::vector<bw::RaycastHit> hits;
    auto castAll = [&] {
        int total = 0;
        for (const Ray& ray : level.rays)
            total += level.physics.RaycastAll(ray.origin, ray.direction, kSight, hits);
        return total;
    };
    int total = castAll();  // warm-up: the buffer grows to the longest list once
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = AllAllocations();
        total = castAll();
        allocations += AllAllocations() - before;
        benchmark::DoNotOptimize(total);
    }
    ReportPerRay(state, allocations, 0);
    state.counters.erase("hit_share");
    state.counters["hits_per_ray"] = static_cast<double>(total) / kRays;
}
BENCHMARK(BM_PhysicsWorldRaycastAll)->Unit(benchmark::kMillisecond);

// Bullet's default ray against convex shapes (the approximate subsimplex cast)...
void BM_PlainBulletRayTest(benchmark::State& state) {
    Level& level = TheLevel();
    int hits = CastWithBullet(level, 0);
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = AllAllocations();
        hits = CastWithBullet(level, 0);
        allocations += AllAllocations() - before;
        benchmark::DoNotOptimize(hits);
    }
    ReportPerRay(state, allocations, hits);
}
BENCHMARK(BM_PlainBulletRayTest)->Unit(benchmark::kMillisecond);

// ...and the exact GJK cast PhysicsWorld asks for.
void BM_PlainBulletRayTestGjk(benchmark::State& state) {
    Level& level = TheLevel();
    const unsigned flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    int hits = CastWithBullet(level, flags);
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = AllAllocations();
        hits = CastWithBullet(level, flags);
        allocations += AllAllocations() - before;
        benchmark::DoNotOptimize(hits);
    }
    ReportPerRay(state, allocations, hits);
}
BENCHMARK(BM_PlainBulletRayTestGjk)->Unit(benchmark::kMillisecond);

// Both in one run, timed loop by loop, for the ratio.
void BM_RaycastVersusBullet(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Level& level = TheLevel();
    double ours = 0, plain = 0, plainGjk = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(CastWithPhysicsWorld(level));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(CastWithBullet(level, 0));
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(
            CastWithBullet(level, btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest));
        const auto t3 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
        plainGjk += std::chrono::duration<double>(t3 - t2).count();
    }
    const double rays = static_cast<double>(state.iterations()) * kRays;
    state.counters["physicsworld_ns_per_ray"] = ours / rays * 1e9;
    state.counters["bullet_ns_per_ray"] = plain / rays * 1e9;
    state.counters["bullet_gjk_ns_per_ray"] = plainGjk / rays * 1e9;
    state.counters["ratio_vs_bullet"] = ours / plain;
    state.counters["ratio_vs_bullet_gjk"] = ours / plainGjk;
}
BENCHMARK(BM_RaycastVersusBullet)->Unit(benchmark::kMillisecond);

}  // namespace
