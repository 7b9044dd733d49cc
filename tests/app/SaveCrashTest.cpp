// A process killed with SIGKILL while it saves never leaves a torn record (the full count of kills
// runs in tools/savekill; here a short run of the same check).
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "GameRun.hpp"

namespace bw::test {
namespace {

TEST(SaveCrashTest, EveryRecordReadAfterAKillIsWholeAndHoldsEveryFinishedSave) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bw_savekill_" + std::to_string(::getpid()));
    const std::string command =
        std::string(BW_SAVEKILL) + " --rounds 25 --seed 7 --data-dir " + folder.string();
    const CommandResult run = RunCommand(command);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("every record whole"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace bw::test
