// Whole levels in process: frames of a crowded stress level, loading each level from its file to
// its first frame, and memory over many restarts of a level.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"
#include "ProcessMemory.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/GameSetup.hpp"
#include "app/InputScript.hpp"
#include "app/Options.hpp"
#include "app/ScriptPlayer.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/ManualClock.hpp"
#include "game/guards/EnemyControl.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

ordered_json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return ordered_json::parse(in);
}

// The objects of `scene` that make up one placed thing: the object `id` and those whose ids start
// with `id-`, written again with `id` replaced by `newId` in ids and references.
std::vector<ordered_json> Copy(const ordered_json& scene, const std::string& id, const std::string& newId) {
    const std::regex name("([\"@])" + id + "(?=[-\":])");
    std::vector<ordered_json> out;
    for (const auto& o : scene["objects"]) {
        const std::string oid = o["id"];
        if (oid != id && oid.rfind(id + "-", 0) != 0) continue;
        out.push_back(ordered_json::parse(std::regex_replace(o.dump(), name, "$1" + newId)));
    }
    return out;
}

ordered_json& Component(ordered_json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("no " + type + " on " + object["id"].get<std::string>());
}

ordered_json& Named(std::vector<ordered_json>& objects, const std::string& id) {
    for (auto& o : objects)
        if (o["id"] == id) return o;
    throw std::runtime_error("no object " + id);
}

ordered_json Wall(const std::string& id, float x, float z, float sx, float sz) {
    const ordered_json size = {sx, 2.2f, sz};
    return {{"id", id},
            {"name", "Wall"},
            {"tag", "Wall"},
            {"layer", 10},
            {"position", {x, 0.9f, z}},
            {"components",
             {{{"type", "BoxCollider"}, {"size", size}},
              {{"type", "MeshFilter"}, {"shape", "box"}, {"size", size}},
              {{"type", "MeshRenderer"}, {"color", {0.35f, 0.33f, 0.4f, 1}}}}}};
}

// The stress level: a 40 × 40 m floor, 60 walls (the fence, a wall along the thief's lane and five
// rows of eleven pieces that make corridors), 20 guards patrolling the corridors four to a row, 4
// security cameras sweeping corridors and 6 pulsing laser stands across them, all copied from the
// guard level's own objects. The thief runs up and down the lane in the south, out of every guard's
// sight, so that the level plays on without an alarm for as long as it is measured.
ordered_json StressLevel(const fs::path& content) {
    const ordered_json guards = ReadJson(content / "scenes" / "guard_level.json");
    ordered_json level = {{"name", "stress_level"}, {"navigation", guards["navigation"]}};
    std::vector<ordered_json> objects;
    for (const auto& o : guards["objects"]) {
        const std::string id = o["id"];
        if (id == "director" || id == "main-camera" || id == "hud" || id == "player" ||
            id.rfind("thief-", 0) == 0)
            objects.push_back(o);
    }
    for (auto& o : objects) {
        if (o["id"] == "player") o["position"] = {-15, 0.3f, -18.3f};
        if (o["id"] == "main-camera") o["position"] = {0, 40, -30};
    }
    objects.push_back({{"id", "floor"},
                       {"name", "Floor"},
                       {"position", {0, -0.1f, 0}},
                       {"components",
                        {{{"type", "BoxCollider"}, {"size", {40, 0.2f, 40}}},
                         {{"type", "MeshFilter"}, {"shape", "box"}, {"size", {40, 0.2f, 40}}},
                         {{"type", "MeshRenderer"}, {"color", {0.55f, 0.57f, 0.6f, 1}}}}}});
    int walls = 0;
    const auto wall = [&](float x, float z, float sx, float sz) {
        objects.push_back(Wall(fmt::format("wall{}", walls++), x, z, sx, sz));
    };
    wall(0, 20.2f, 40.8f, 0.4f);
    wall(0, -20.2f, 40.8f, 0.4f);
    wall(-20.2f, 0, 0.4f, 40.8f);
    wall(20.2f, 0, 0.4f, 40.8f);
    wall(0, -16.8f, 40, 0.4f);  // the thief's lane
    for (int row = 0; row < 5; ++row)
        for (int piece = 0; piece < 11; ++piece)
            wall(-17.5f + 3.5f * static_cast<float>(piece), -12.0f + 6.0f * static_cast<float>(row), 2.5f,
                 0.4f);

    // Corridors between the rows, at z = -9, -3, 3, 9, 15.
    const auto corridor = [](int c) { return -9.0f + 6.0f * static_cast<float>(c); };
    for (int g = 0; g < 20; ++g) {
        const std::string id = fmt::format("guard{}", g);
        std::vector<ordered_json> copy = Copy(guards, "guard-a", id);
        ordered_json& root = Named(copy, id);
        const float x = -14.0f + 9.0f * static_cast<float>(g % 4) + 0.5f * static_cast<float>(g / 4);
        const float z = corridor(g / 4);
        root["name"] = fmt::format("Guard{}", g);
        root["position"] = {x, 0, z};
        root["rotation"] = {0, 90, 0};
        Component(root, "WaypointTraveller")["waypoints"] = {{x, 0, z}, {x + 3, 0, z}};
        for (auto& o : copy) objects.push_back(std::move(o));
    }
    for (int k = 0; k < 4; ++k) {
        const std::string id = fmt::format("camera{}", k);
        std::vector<ordered_json> copy = Copy(guards, "camera", id);
        const float x = k % 2 == 0 ? -6.0f : 6.0f;
        const float z = corridor(k);
        Named(copy, id)["position"] = {0, 0, 0};
        ordered_json& spot = Named(copy, id + "-spot");
        spot["position"] = {x - 2, 0.03f, z};
        Component(spot, "WaypointTraveller")["waypoints"] = {{x - 2, 0.03f, z}, {x + 2, 0.03f, z}};
        Component(spot,
                  "CameraPoint")["attentionTargets"] = {fmt::format("@guard{}:EnemyControl", 4 * k + 1)};
        Named(copy, id + "-head")["position"] = {x, 2.6f, z - 2.6f};
        for (auto& o : copy) objects.push_back(std::move(o));
    }
    ordered_json stands = ordered_json::array();
    for (int k = 0; k < 6; ++k) {
        const std::string id = fmt::format("laser{}", k);
        std::vector<ordered_json> copy = Copy(guards, "laser", id);
        ordered_json& root = Named(copy, id);
        // Across a corridor at its far ends, beyond the guards' patrols.
        root["position"] = {k % 2 == 0 ? -19.2f : 19.2f, 0, corridor(k % 5) - 2.5f};
        root["rotation"] = {0, 0, 0};
        ordered_json& stand = Component(root, "LaserStand");
        stand["enableTime"] = 3;
        stand["attentionTargets"] = {fmt::format("@guard{}:EnemyControl", 4 * (k % 5))};
        stands.push_back("@" + id + ":LaserStand");
        for (auto& o : copy) objects.push_back(std::move(o));
    }
    for (auto& o : objects)
        if (o["id"] == "director") Component(o, "SceneDirector")["allLaserStands"] = stands;
    level["objects"] = objects;
    return level;
}

std::string LaneScript() {
    std::string script = "wait 0.2\n";
    for (int i = 0; i < 500; ++i) script += "stick 1 0 4.5\nstick -1 0 4.5\n";
    return script;
}

// The game set up as a headless run sets it up, with the level loaded and a script playing.
struct Game {
    explicit Game(const std::string& scene, const std::string& script = {}) {
        bw::AudioSystem::SetHeadless(true);
        bw::Options options;
        options.contentDir = BW_CONTENT_DIR;
        options.dataDir = (fs::temp_directory_path() / fmt::format("bw-bench-{}", ::getpid())).string();
        static const bool prepared = [&] {
            bw::GameSetup::PrepareProcess(options);
            return true;
        }();
        (void)prepared;
        if (!script.empty()) {
            player = std::make_unique<bw::ScriptPlayer>(engine, bw::InputScript::Parse(script, "bench"));
            engine.AddSystem(*player);
        }
        bw::GameSetup::PrepareEngine(engine, options);
        engine.LoadScene(scene);
        engine.FinishFrame();
    }
    std::unique_ptr<bw::ScriptPlayer> player;  // outlives the engine, as in a run
    bw::Engine engine;
    bw::ManualClock clock;
};

fs::path StressLevelFile() {
    const fs::path file = fs::temp_directory_path() / fmt::format("bw-stress-level-{}.json", ::getpid());
    std::ofstream(file) << StressLevel(BW_CONTENT_DIR).dump(1);
    return file;
}

void BM_StressLevelFrame(benchmark::State& state) {
    static const fs::path file = StressLevelFile();
    Game game(file.string(), LaneScript());
    for (int i = 0; i < 120; ++i) game.engine.Tick(game.clock);  // past the first second
    std::size_t allocations = 0;
    std::size_t physicsAllocations = 0;
    for (auto _ : state) {
        const std::size_t before = bw::bench::Allocations();
        const std::size_t physicsBefore = bw::bench::PhysicsAllocations();
        game.engine.Tick(game.clock);
        allocations += bw::bench::Allocations() - before;
        physicsAllocations += bw::bench::PhysicsAllocations() - physicsBefore;
    }
    int alarmed = 0;
    for (auto* guard : game.engine.FindObjectsOfType<bw::EnemyControl>())
        alarmed += guard->GetStatus() != "walk";
    if (alarmed > 0) state.SkipWithError("a guard left its patrol: the level is not the one meant");
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["bullet_allocs_per_frame"] = static_cast<double>(physicsAllocations) / frames;
    state.counters["game_seconds"] = game.engine.GetClock().GameTime();
}
BENCHMARK(BM_StressLevelFrame)->Unit(benchmark::kMicrosecond);

// From the scene file to the end of the first frame, in a process that has run the game before.
void BM_LevelLoad(benchmark::State& state, const std::string& scene) {
    Game game(scene);
    for (auto _ : state) {
        game.engine.LoadScene(scene);
        game.engine.FinishFrame();
        game.engine.Tick(game.clock);
    }
}
BENCHMARK_CAPTURE(BM_LevelLoad, test_level, std::string("test_level"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelLoad, guard_level, std::string("guard_level"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelLoad, objects_level, std::string("objects_level"))->Unit(benchmark::kMillisecond);

// Every campaign level, c1 to c18.
const bool kCampaignLoadsRegistered = [] {
    for (int level = 1; level <= 18; ++level) {
        const std::string scene = fmt::format("c{}", level);
        benchmark::RegisterBenchmark(("BM_LevelLoad/" + scene).c_str(), [scene](benchmark::State& state) {
            BM_LevelLoad(state, scene);
        })->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// Restarts of a level, each played for a second (see MeasureRestarts).
void BM_LevelRestarts(benchmark::State& state, const std::string& scene) {
    Game game(scene);
    const auto restart = [&] {
        game.engine.LoadScene(scene);
        game.engine.FinishFrame();
        for (int f = 0; f < 60; ++f) game.engine.Tick(game.clock);
    };
    for (auto _ : state) bw::bench::MeasureRestarts(state, restart);
}
BENCHMARK_CAPTURE(BM_LevelRestarts, guard_level, std::string("guard_level"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
