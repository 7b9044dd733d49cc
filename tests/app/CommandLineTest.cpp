/*
 * Checks the command-line parser in-process, without starting the game. ParseArgs turns a list of
 * strings into the argc and argv a program gets, and the parser's answer is a variant holding
 * either the Options or an Exit with a code and a text. The fixture supplies real files to name on
 * the command line, since the parser looks at what an input path is as well as at its spelling.
 * One test feeds it refusals, the other the values at the edge of what it accepts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"

namespace bw {
namespace {

namespace fs = std::filesystem;

std::variant<Options, CommandLine::Exit> ParseArgs(std::vector<std::string> args) {
    args.insert(args.begin(), "brindlewick");
    std::vector<const char*> argv;
    // Collected after the insert above, which may move the strings and would leave earlier
    // pointers dangling. They stay good until this function returns.
    for (const std::string& a : args) argv.push_back(a.c_str());
    return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder per test and process: ctest runs the tests of this fixture side by side.
        dir = fs::temp_directory_path() /
              ("bw_command_line_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "script.txt") << "wait 1\n";
        fifo = (dir / "fifo").string();
        // The folder is not emptied first, and mkfifo fails on a name that exists, so a leftover
        // pipe has to go.
        fs::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string fifo;
};

TEST_F(CommandLineTest, RefusesValuesThatWouldHangOrMisleadTheRunWithAShortMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        // A run that never ends, and an endless or blocking read at start-up.
        {{"--max-seconds", "nan"}, "--max-seconds"},
        {{"--max-seconds", "inf"}, "--max-seconds"},
        {{"--max-seconds", "-1"}, "--max-seconds"},
        {{"--input", "/dev/zero"}, "not a regular file"},
        {{"--input", fifo}, "not a regular file"},
        {{"--remote-settings", "/dev/zero"}, "not a regular file"},
        {{"--remote-settings", fifo}, "not a regular file"},
        {{"--input", (dir / "nothing.txt").string()}, "no such file"},
        // Seeds out of range were taken modulo 2^64.
        {{"--seed", "-1"}, "--seed wants a whole number 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616"}, "--seed wants a whole number"},
        {{"--seed", "12abc"}, "--seed wants a whole number"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "1e400"}, "--frames"},
    };
    for (const Case& c : cases) {
        // The base is a valid run, so a refusal comes from the pair appended to it. For the
        // --frames cases the option is then given twice, and the bad second value must still be
        // noticed.
        std::vector<std::string> args = {"--headless", "--scene", "test_level", "--frames", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto parsed = ParseArgs(args);
        const auto* exit = std::get_if<CommandLine::Exit>(&parsed);
        ASSERT_NE(exit, nullptr) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(exit->code, 2);
        EXPECT_THAT(exit->text, ::testing::HasSubstr(c.message));
        // The range of a double printed in full is 310 digits long.
        EXPECT_LT(exit->text.size(), 200u) << exit->text;
    }
}

TEST_F(CommandLineTest, TakesTheWholeRangeOfSeedsAndRegularFiles) {
    // 18446744073709551615 is 2^64 - 1, the largest seed; one more is refused in the test above.
    auto parsed = ParseArgs({"--headless", "--scene", "test_level", "--seed", "18446744073709551615",
                             "--input", (dir / "script.txt").string(), "--max-seconds", "2.5"});
    const auto* options = std::get_if<Options>(&parsed);
    ASSERT_NE(options, nullptr) << std::get<CommandLine::Exit>(parsed).text;
    EXPECT_EQ(options->seed, 18446744073709551615ull);
    EXPECT_DOUBLE_EQ(options->maxSeconds, 2.5);

    // Starts at 7 so that a parsed 0 shows as a change. The refused "+1" must then leave the 0 in
    // place.
    std::uint64_t seed = 7;
    EXPECT_TRUE(CommandLine::ParseSeed("0", seed));
    EXPECT_EQ(seed, 0u);
    EXPECT_FALSE(CommandLine::ParseSeed("+1", seed));
    EXPECT_EQ(seed, 0u);
}

}  // namespace
}  // namespace bw
