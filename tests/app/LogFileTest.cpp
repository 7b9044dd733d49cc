/*
 * Checks which folders the log and the configuration go to, and which lines reach the log file. A
 * LogFile object receives what is sent through the static DebugLog calls from its construction to
 * its destruction, so the tests control it by scope and read the file back afterwards. The console
 * level is shared by the whole process.
 */
#include "app/LogFile.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/desktop/DesktopWindow.hpp"
#include "engine/log/DebugLog.hpp"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

TEST(LogFileTest, TheStateAndConfigFoldersFollowTheXdgRules) {
    EXPECT_EQ(LogFile::Folder("/state", "/home/p"), fs::path("/state/brindlewick"));
    EXPECT_EQ(LogFile::Folder(nullptr, "/home/p"), fs::path("/home/p/.local/state/brindlewick"));
    // An empty or relative value counts as unset, so both fall back to the home folder.
    EXPECT_EQ(LogFile::Folder("", "/home/p"), fs::path("/home/p/.local/state/brindlewick"));
    EXPECT_EQ(LogFile::Folder("relative", "/home/p"), fs::path("/home/p/.local/state/brindlewick"));
    EXPECT_EQ(DesktopWindow::ConfigFolder("/cfg", "/home/p"), "/cfg/brindlewick");
    EXPECT_EQ(DesktopWindow::ConfigFolder("cfg", "/home/p"), "/home/p/.config/brindlewick");
    EXPECT_EQ(DesktopWindow::ConfigFolder(nullptr, "/home/p"), "/home/p/.config/brindlewick");
}

TEST(LogFileTest, EveryLineWhateverTheConsoleLevelGoesToTheFileWhileItIsOpen) {
    const fs::path dir = fs::temp_directory_path() / "bw_log_file_test";
    fs::remove_all(dir);
    const DebugLog::Level console = DebugLog::ConsoleLevel();
    // With the console at Warning, the plain line below can only be found if the file ignores that
    // level.
    DebugLog::SetConsoleLevel(DebugLog::Level::Warning);
    {
        LogFile file(dir / "brindlewick");
        ASSERT_TRUE(file.IsOpen());
        DebugLog::Log("a plain line");
        DebugLog::Warning("a warning line");
    }
    // The block above has destroyed the LogFile, so this line must be absent.
    DebugLog::Log("after closing");
    DebugLog::SetConsoleLevel(console);
    std::ifstream in(dir / "brindlewick" / LogFile::kFileName);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[info] a plain line"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("[warning] a warning line"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("after closing"), std::string::npos);
    fs::remove_all(dir);
}

TEST(LogFileTest, AFolderThatCannotBeMadeLeavesTheGameWithoutAFile) {
    const fs::path dir = fs::temp_directory_path() / "bw_log_file_blocked";
    fs::remove_all(dir);
    // A regular file in the parent's place makes creating the subfolder fail.
    std::ofstream(dir) << "a file where the folder should be";
    LogFile file(dir / "brindlewick");
    EXPECT_FALSE(file.IsOpen());
    DebugLog::Log("still fine");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace bw::test
