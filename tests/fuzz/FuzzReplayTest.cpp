// Every committed fuzz input, seeds and crash reproducers alike, runs through its target on every
// test run: a crash found once stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzTargets.hpp"

namespace bw::fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsOf(std::string_view target) {
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "crashes"}) {
        const fs::path dir = fs::path(BW_FUZZ_DIR) / kind / std::string(target);
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzReplay : public ::testing::TestWithParam<FuzzTarget> {};

}  // namespace

// Test names and failure messages show the target by name.
void PrintTo(const FuzzTarget& target, std::ostream* out) {
    *out << target.name;
}

namespace {

TEST_P(FuzzReplay, EveryCommittedInputRunsCleanly) {
    const FuzzTarget& target = GetParam();
    const std::vector<fs::path> inputs = InputsOf(target.name);
    // A target without seeds would fuzz from nothing and replay nothing.
    ASSERT_FALSE(inputs.empty()) << "no committed inputs for " << target.name;
    for (const fs::path& file : inputs) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(AllTargets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bw::fuzz
