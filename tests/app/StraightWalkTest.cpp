// A thief who ignores the guards and walks straight from chest to chest and out of the gate must
// not win cleanly on any level that has guards: it is caught, raises an alarm or cannot finish.
// The walk is written from the scene file (its chests, keys and gate), so it follows level edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.hpp"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

nlohmann::json ReadScene(const std::string& level) {
    std::ifstream in(fs::path(BW_CONTENT_DIR) / "scenes" / (level + ".json"));
    return nlohmann::json::parse(in);
}

int LevelNumber(const std::string& level) {
    return std::stoi(level.substr(1));
}

// Every campaign level c1, c2, ... in the catalogue's order.
std::vector<std::string> CampaignLevels() {
    static const std::regex campaign(R"(c[0-9]+)");
    std::vector<std::string> levels;
    for (const auto& entry : fs::directory_iterator(fs::path(BW_CONTENT_DIR) / "scenes")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".json" && std::regex_match(stem, campaign)) levels.push_back(stem);
    }
    std::sort(levels.begin(), levels.end(),
              [](const std::string& a, const std::string& b) { return LevelNumber(a) < LevelNumber(b); });
    return levels;
}

bool HasGuard(const nlohmann::json& scene) {
    const auto& objects = scene["objects"];
    return std::any_of(objects.begin(), objects.end(),
                       [](const nlohmann::json& o) { return o.value("template", "") == "#guard"; });
}

// The script of the walk: wait, then the chests and keys in order of z (the campaign runs south to
// north), then the gate's hint zone 1.4 m in front of it and on through the opened gate.
std::string StraightWalk(const nlohmann::json& scene, double delay) {
    struct Stop {
        double x, z;
    };
    std::vector<Stop> stops;
    std::optional<Stop> gate;
    for (const nlohmann::json& o : scene["objects"]) {
        const std::string name = o.value("template", "");
        if (name != "#chest" && name != "#key" && name != "#exit_gate") continue;
        const Stop at{o["position"][0].get<double>(), o["position"][2].get<double>()};
        if (name == "#exit_gate") {
            // The hint zone lies on the gate's -z side only while the gate faces north.
            EXPECT_FALSE(o.contains("rotation")) << "the walk only knows a gate facing north: " << o["id"];
            gate = at;
        } else {
            stops.push_back(at);
        }
    }
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.z < b.z; });
    EXPECT_FALSE(stops.empty());
    EXPECT_TRUE(gate.has_value());
    if (!gate) return {};

    std::ostringstream script;
    if (delay > 0) script << "wait " << delay << "\n";
    for (const Stop& s : stops) script << "goto " << s.x << " " << s.z << " 60\n";
    script << "goto " << gate->x << " " << gate->z - 1.4 << " 60\n"
           << "wait 1\n"
           << "stick 0 1 0.6\n"
           << "waitfor PopUpGameResults 5\n";
    return script.str();
}

GameRun Walk(const std::string& level, double delay) {
    const std::string label = "straight_" + level + "_" + std::to_string(static_cast<int>(delay * 100));
    const fs::path script = fs::temp_directory_path() / ("bw_" + label + ".txt");
    std::ofstream(script) << StraightWalk(ReadScene(level), delay);
    GameRun run =
        GameRun::Play(label, "--scene " + level + " --input " + script.string() + " --max-seconds 300");
    fs::remove(script);
    return run;
}

struct WalkCase {
    std::string level;
    double delay;
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.level << " after " << c.delay << " s";
}

// A start at once for every level from the first with a guard, and the starts at which earlier
// versions of the levels let the walk through (each run costs seconds, so only those).
std::vector<WalkCase> WalkCases() {
    static const std::map<std::string, std::vector<double>> known = {
        {"c3", {5}}, {"c5", {4.5}}, {"c6", {7, 8}}, {"c7", {8}}, {"c9", {6.2}}, {"c12", {7}}, {"c15", {2, 5}},
    };
    std::vector<WalkCase> cases;
    bool guarded = false;
    for (const std::string& level : CampaignLevels()) {
        guarded = guarded || HasGuard(ReadScene(level));
        if (!guarded) continue;
        std::vector<double> delays = {0};
        if (auto it = known.find(level); it != known.end())
            delays.insert(delays.end(), it->second.begin(), it->second.end());
        for (double d : delays) cases.push_back({level, d});
    }
    return cases;
}

class StraightWalkTest : public ::testing::TestWithParam<WalkCase> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StraightWalkTest);

TEST_P(StraightWalkTest, DoesNotWinCleanly) {
    const WalkCase& c = GetParam();
    const GameRun run = Walk(c.level, c.delay);
    ASSERT_TRUE(run.report.is_object()) << run.output;
    // The script was read and played: a broken walk would pass for a thwarted one.
    ASSERT_FALSE(run.Lines("input").empty()) << run.output;
    const bool clean = run.report["levelFinished"] == true && run.report["alarms"] == 0;
    EXPECT_FALSE(clean) << c.level << " is won without an alarm by walking straight to the chests after "
                        << c.delay << " s";
}

INSTANTIATE_TEST_SUITE_P(Levels, StraightWalkTest, ::testing::ValuesIn(WalkCases()),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                             return info.param.level + "_after_" +
                                    std::to_string(static_cast<int>(info.param.delay * 10)) + "ds";
                         });

// The same walk wins the first levels, which have no guard: it reaches every chest and the gate.
TEST(StraightWalkScript, WinsALevelWithoutGuards) {
    ASSERT_FALSE(HasGuard(ReadScene("c1")));
    const GameRun run = Walk("c1", 0);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.report["levelFinished"], true);
    EXPECT_EQ(run.report["alarms"], 0);
    EXPECT_EQ(run.report["chests"], run.report["maxChests"]);
}

}  // namespace
}  // namespace bw::test
