// Plays the shipped levels with their solution scripts through the real executable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bw::test {
namespace {

namespace fs = std::filesystem;

struct GameRun {
    int code = -1;
    std::string output;
    nlohmann::json report;
    std::vector<nlohmann::json> trace;
};

GameRun Play(const std::string& scene) {
    const fs::path trace = fs::temp_directory_path() / ("bw_solution_" + scene + ".jsonl");
    const std::string content = BW_CONTENT_DIR;
    const std::string command = std::string(BW_BINARY) + " --headless --seed 1 --report --scene " + scene +
                                " --input " + content + "/solutions/" + scene + ".txt --max-seconds 300 --trace " +
                                trace.string() + " --data-dir " +
                                (fs::temp_directory_path() / ("bw_solution_" + scene + "_data")).string() + " 2>&1";
    GameRun run;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
        const int status = pclose(pipe);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The report is the JSON object printed at exit.
    if (const auto brace = run.output.find('{'); brace != std::string::npos)
        run.report = nlohmann::json::parse(run.output.substr(brace, run.output.rfind('}') - brace + 1), nullptr, false);
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) run.trace.push_back(nlohmann::json::parse(line));
    fs::remove(trace);
    fs::remove_all(fs::temp_directory_path() / ("bw_solution_" + scene + "_data"));
    return run;
}

std::vector<std::string> TraceTypes(const GameRun& run, const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (const auto& line : run.trace) {
        const std::string type = line["type"];
        if (std::find(wanted.begin(), wanted.end(), type) == wanted.end()) continue;
        out.push_back(type == "pickup" ? "pickup " + line["item"].get<std::string>() : type);
    }
    return out;
}

TEST(SolutionRunTest, TheTestLevelIsWonWithThreeStars) {
    const GameRun run = Play("test_level");
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_TRUE(run.report.is_object()) << run.output;
    EXPECT_EQ(run.report["levelFinished"], true);
    EXPECT_EQ(run.report["stars"], 3);
    EXPECT_EQ(run.report["coins"], run.report["maxCoins"]);
    EXPECT_EQ(run.report["chests"], run.report["maxChests"]);
    EXPECT_EQ(run.report["maxChests"], 2);
    EXPECT_EQ(run.report["alarms"], 0);
    EXPECT_THAT(TraceTypes(run, {"pickup", "gate_open", "level_finished", "popup_open"}),
                ::testing::ElementsAre("pickup coin", "pickup coin", "pickup coin", "pickup key_yellow", "pickup coin",
                                       "pickup chest", "gate_open", "pickup chest", "level_finished", "popup_open"));
}

}  // namespace
}  // namespace bw::test
