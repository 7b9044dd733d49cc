// Costs of reading what the game is handed, by its size: each should grow linearly. Compare the
// per-item time (items_per_second) across the sizes of one benchmark.
//   objects   a scene of N flat objects: parse and check, build, then unload (engine teardown)
//   chain     a scene whose N objects hang one under the other, refused at the depth limit
//   keys      a remote-settings file of N values
#include <benchmark/benchmark.h>

#include <string>

#include "engine/object/Engine.hpp"
#include "engine/object/SceneLoadError.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "platform/analytics/RemoteSettingsFile.hpp"

namespace {

std::string FlatScene(int count) {
    std::string text = R"({"name": "big", "objects": [)";
    for (int i = 0; i < count; ++i)
        text += (i ? ",\n" : "") + std::string(R"({"id": "o)") + std::to_string(i) + "\"}";
    return text + "]}";
}

std::string ChainScene(int count) {
    std::string text = R"({"name": "chain", "objects": [{"id": "o0"})";
    for (int i = 1; i < count; ++i)
        text += R"(, {"id": "o)" + std::to_string(i) + R"(", "parent": "@o)" + std::to_string(i - 1) + "\"}";
    return text + "]}";
}

std::string ManyKeys(int count) {
    std::string text = R"({"fetch": "ok", "values": {)";
    for (int i = 0; i < count; ++i)
        text += (i ? ", " : "") + std::string("\"key") + std::to_string(i) + "\": \"1\"";
    return text + "}}";
}

void BM_SceneObjects(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string text = FlatScene(count);
    for (auto _ : state) {
        bw::TemplateLibrary templates;
        std::shared_ptr<const bw::SceneFile> scene = bw::SceneFile::Parse(text, "big.json", templates);
        bw::Engine engine;
        engine.LoadScene(scene);
        engine.FinishFrame();
        benchmark::DoNotOptimize(engine.ActiveScene().Objects().size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SceneObjects)->Arg(10000)->Arg(80000)->Arg(700000)->Unit(benchmark::kMillisecond);

void BM_ParentChain(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string text = ChainScene(count);
    for (auto _ : state) {
        bw::TemplateLibrary templates;
        try {
            bw::SceneFile::Parse(text, "chain.json", templates);
        } catch (const bw::SceneLoadError&) {
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ParentChain)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

void BM_RemoteSettingsKeys(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string text = ManyKeys(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(bw::RemoteSettingsFile::Parse(text, "remote.json").values.size());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RemoteSettingsKeys)->Arg(10000)->Arg(80000)->Arg(320000)->Unit(benchmark::kMillisecond);

}  // namespace
