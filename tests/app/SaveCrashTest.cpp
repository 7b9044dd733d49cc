// A process killed with SIGKILL while it saves never leaves a torn record (the full count of kills
// runs in tools/savekill; here a short run of the same check).
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace bw::test {
namespace {

TEST(SaveCrashTest, EveryRecordReadAfterAKillIsWholeAndHoldsEveryFinishedSave) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bw_savekill_" + std::to_string(::getpid()));
    const std::string command =
        std::string(BW_SAVEKILL) + " --rounds 25 --seed 7 --data-dir " + folder.string() + " 2>&1";
    std::string output;
    int code = -1;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 512> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
        const int status = pclose(pipe);
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::remove_all(folder);
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("every record whole"), std::string::npos) << output;
}

}  // namespace
}  // namespace bw::test
