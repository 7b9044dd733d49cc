// Cost of one progress save (record, JSON, Base64, one committed SQLite write with a sync) and of
// reading it back at boot, on a store in a scratch folder and in memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.hpp"
#include "game/progress/PlayerStats.hpp"
#include "platform/KeyValueStore.hpp"

namespace {

namespace fs = std::filesystem;

// Fills in folder only for the on-disk store. With onDisk false it stays empty, and the caller
// uses that to tell whether there is a folder to delete.
std::unique_ptr<bw::KeyValueStore> MakeStore(bool onDisk, fs::path& folder) {
    if (!onDisk) return bw::KeyValueStore::InMemory();
    // The process id keeps two runs at the same time out of each other's folder. Ids do get
    // reused, so whatever an earlier process left under this name is cleared before the store
    // opens.
    folder = fs::temp_directory_path() / ("bw-bench-save-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    return bw::KeyValueStore::Open(folder);
}

void BM_SaveProgress(benchmark::State& state) {
    fs::path folder;
    bw::KeyValueStore::SetDefault(MakeStore(state.range(0) != 0, folder));
    for (int id = 1; id <= 8; ++id) bw::PlayerStats::AddLastPlayedLevel(id);
    std::size_t allocations = 0;
    std::int32_t coins = 0;
    for (auto _ : state) {
        // A new coin total on each pass means no save repeats the record before it. The call is
        // timed with the save but stays outside the allocation count.
        bw::PlayerStats::SetCoins(++coins);
        const std::size_t before = bw::bench::Allocations();
        bw::PlayerStats::SaveProgress(false);
        allocations += bw::bench::Allocations() - before;
    }
    state.counters["allocs_per_save"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // The store is let go before its folder is deleted, and the statics in PlayerStats are reset
    // so the next benchmark does not start from these values.
    bw::KeyValueStore::SetDefault(nullptr);
    bw::PlayerStats::ResetForTests();
    if (!folder.empty()) fs::remove_all(folder);
}
BENCHMARK(BM_SaveProgress)->ArgName("on_disk")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadStoredProgress(benchmark::State& state) {
    fs::path folder;
    bw::KeyValueStore::SetDefault(MakeStore(true, folder));
    for (int id = 1; id <= 8; ++id) bw::PlayerStats::AddLastPlayedLevel(id);
    for (auto _ : state) benchmark::DoNotOptimize(bw::PlayerStats::LoadStoredProgress());
    bw::KeyValueStore::SetDefault(nullptr);
    bw::PlayerStats::ResetForTests();
    fs::remove_all(folder);
}
BENCHMARK(BM_LoadStoredProgress)->Unit(benchmark::kMicrosecond);

}  // namespace
