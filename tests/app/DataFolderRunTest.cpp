// A headless run of the real executable leaves the player's own folders alone.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace bw::test {
namespace {

namespace fs = std::filesystem;

TEST(DataFolderRunTest, AHeadlessRunWithoutDataDirWritesNothingIntoThePlayersFolders) {
    const fs::path home = fs::temp_directory_path() / "bw_headless_home";
    fs::remove_all(home);
    fs::create_directories(home);
    // With the XDG variables unset, programs that follow that convention fall back to folders
    // under HOME, which is the empty folder made above.
    const std::string command = "env -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CONFIG_HOME HOME='" +
                                home.string() + "' " + BW_BINARY +
                                " --headless --scene test_level --frames 30 >/dev/null 2>&1";
    // This is a wait status, not an exit code, hence the two macros below.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Even an empty folder left behind makes this fail.
    EXPECT_TRUE(fs::is_empty(home)) << "nothing under " << home;
    fs::remove_all(home);
}

}  // namespace
}  // namespace bw::test
