// Runs the real executable, as `make play` and the campaign checks do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.hpp"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

// Runs the executable with raw arguments and adds none, unlike GameRun::Play, so that bad command
// lines and missing options can be tried as they are.
CommandResult RunGame(const std::string& args) {
    // A data folder of the run's own (never the user's), also when tests run side by side.
    static int runs = 0;
    // The process id separates test processes, the counter separates runs within one process.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() /
        ("bw-headless-data-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    // Set in front of the command, the variable reaches this one program and leaves the test's own
    // environment unchanged. It also covers calls that pass no --data-dir.
    CommandResult result =
        RunCommand("XDG_DATA_HOME='" + data.string() + "' " + std::string(BW_BINARY) + " " + args);
    std::filesystem::remove_all(data);
    return result;
}

class HeadlessRunnerTest : public ::testing::Test {
protected:
    // Builds a small content folder for the test, named after it so that tests running side by
    // side do not share one. Scenes are added by WriteScene.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("bw_runner_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
    }
    void TearDown() override { fs::remove_all(dir); }
    void WriteScene(const std::string& name, const std::string& text) {
        std::ofstream(dir / "scenes" / (name + ".json")) << text;
    }
    // A missing file gives no lines. Every line that is there must be JSON: parse throws on
    // anything else, a blank line included, and the test fails.
    std::vector<nlohmann::json> ReadTrace(const fs::path& path) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // Options that point the game at the fixture's content and keep its data under the same
    // folder, so TearDown removes both. The leading space lets it be appended to other arguments.
    std::string Content() const {
        return " --content " + dir.string() + " --data-dir " + (dir / "data").string();
    }
    fs::path dir;
};

TEST_F(HeadlessRunnerTest, RunsTheFramesAndTracesTheSceneLoad) {
    WriteScene("hello", R"({"name": "hello", "buildIndex": 0, "objects": [{"id": "a"}]})");
    const fs::path trace = dir / "trace.jsonl";
    const CommandResult r =
        RunGame("--headless --scene hello --frames 30 --seed 7 --trace " + trace.string() + Content());
    EXPECT_EQ(r.code, 0) << r.output;
    auto lines = ReadTrace(trace);
    // The services' start-up comes first; then the scene.
    std::erase_if(lines, [](const nlohmann::json& l) { return l["type"] != "scene_load"; });
    // Stops here if no scene_load line was left by the filter, as lines[0] would not exist.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0]["scene"], "hello");
    EXPECT_EQ(lines[0]["frame"], 0);
}

TEST_F(HeadlessRunnerTest, BadSceneExitsNonZeroWithTheLoadersMessage) {
    struct Case {
        std::string scene;
        std::string text;
        std::string message;
    };
    // An empty text means that no scene file is written, which makes the second case a scene that
    // does not exist. The first is valid JSON, so its refusal comes from the unknown component
    // type, and the message has to name both file and object.
    const std::vector<Case> cases = {
        {"broken", R"({"name": "broken", "objects": [{"id": "a", "components": [{"type": "NoSuchType"}]}]})",
         "broken.json: object \"a\""},
        {"missing", "", "missing"},
    };
    for (const Case& c : cases) {
        if (!c.text.empty()) WriteScene(c.scene, c.text);
        const CommandResult r = RunGame("--headless --scene " + c.scene + " --frames 5" + Content());
        EXPECT_NE(r.code, 0) << c.scene;
        EXPECT_THAT(r.output, ::testing::HasSubstr(c.message)) << r.output;
    }
}

TEST_F(HeadlessRunnerTest, BadCommandLineIsRefusedWithAHint) {
    const CommandResult r = RunGame("--headless --frames lots");
    // Code 2 is for a refused command line; a run that starts and then fails to write its trace
    // gives 1, as the next test shows.
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.output, ::testing::HasSubstr("--frames"));
}

TEST_F(HeadlessRunnerTest, ATraceThatCannotBeWrittenFailsTheRun) {
    WriteScene("hello", R"({"name": "hello", "objects": [{"id": "a"}]})");
    // Opens fine, then every write fails, as on a full disk.
    const CommandResult full = RunGame("--headless --scene hello --frames 2 --trace /dev/full" + Content());
    EXPECT_EQ(full.code, 1) << full.output;
    EXPECT_THAT(full.output, ::testing::HasSubstr("could not write all of the trace file \"/dev/full\""));
    // Here the opening itself fails, because the folder "no" was never made.
    const CommandResult missing = RunGame("--headless --scene hello --frames 2 --trace " +
                                          (dir / "no" / "t.jsonl").string() + Content());
    EXPECT_EQ(missing.code, 1) << missing.output;
}

TEST_F(HeadlessRunnerTest, TheAdsOptionTakesItsOutcomesOnly) {
    WriteScene("hello", R"({"name": "hello", "objects": [{"id": "a"}]})");
    struct Case {
        std::string ads;
        int code;
    };
    // Three outcomes are accepted and let the run end normally. The fourth is no outcome at all
    // and must be refused like any bad option, with its name in the message.
    for (const Case& c : {Case{"finish", 0}, Case{"close", 0}, Case{"unready", 0}, Case{"sometimes", 2}}) {
        const CommandResult r = RunGame("--headless --scene hello --frames 2 --ads " + c.ads + Content());
        EXPECT_EQ(r.code, c.code) << c.ads << ": " << r.output;
        if (c.code != 0) {
            EXPECT_THAT(r.output, ::testing::HasSubstr("--ads"));
        }
    }
}

}  // namespace
}  // namespace bw::test
