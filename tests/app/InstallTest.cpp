// Installs the game into a prefix, moves the prefix and plays a level from the moved copy: the
// install must find its data beside its own binary, never through a path of the build.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "GameRun.hpp"
#include "app/DataLocation.hpp"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

// Every path under `root` with its size and time of change: what a run must leave as it was.
std::set<std::string> Snapshot(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Relative to the root, so a line depends on the tree's contents and not on where it
        // stands. A file reads like "a/b.txt 12 987", a folder is its path alone; a file added,
        // removed, resized or rewritten therefore changes the set.
        std::string line = fs::relative(entry.path(), root).string();
        if (entry.is_regular_file())
            line += " " + std::to_string(entry.file_size()) + " " +
                    std::to_string(entry.last_write_time().time_since_epoch().count());
        files.insert(line);
    }
    return files;
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("bw_install_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    // Uses the error_code forms throughout, so clean-up does not throw, even if the test stopped
    // early.
    void TearDown() override {
        // The share folder was made read-only; give the owner the right to remove it again.
        std::error_code error;
        // Deleting a file needs write permission on the folder that holds it, so folders get
        // theirs back as well as files.
        for (const auto& entry : fs::recursive_directory_iterator(root_, error))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(root_, error);
    }
    fs::path root_;
};

TEST_F(InstallTest, AMovedInstallPlaysALevelFromItsOwnReadOnlyData) {
    const fs::path prefix = root_ / "prefix";
    // Installs from the finished build folder; --prefix replaces the place chosen at configure
    // time. The quotes keep paths with spaces in one piece for the shell.
    const CommandResult install = RunCommand(std::string("\"") + BW_CMAKE_COMMAND + "\" --install \"" +
                                             BW_BUILD_DIR + "\" --prefix \"" + prefix.string() + "\"");
    ASSERT_EQ(install.code, 0) << install.output;
    for (const char* file :
         {"bin/brindlewick", "share/brindlewick/content/scenes/test_level.json",
          "share/brindlewick/content/animators", "share/brindlewick/sounds/clips.txt",
          "share/brindlewick/sprites/atlas.png", "share/brindlewick/sprites/atlas.json",
          "share/applications/brindlewick.desktop", "share/icons/hicolor/16x16/apps/brindlewick.png",
          "share/icons/hicolor/256x256/apps/brindlewick.png",
          "share/metainfo/example.brindlewick.Brindlewick.metainfo.xml"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;

    const fs::path moved = root_ / "elsewhere" / "games";
    // Makes the parent only, since the rename creates "games" itself. Afterwards the old prefix no
    // longer exists, so a path remembered from the install would lead nowhere.
    fs::create_directories(moved.parent_path());
    fs::rename(prefix, moved);
    const fs::path share = moved / "share" / "brindlewick";
    // The iterator yields what is inside the folder and not the folder itself, which is why share
    // gets a call of its own after the loop.
    for (const auto& entry : fs::recursive_directory_iterator(share))
        fs::permissions(entry.path(),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    fs::permissions(share, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Taken after the permissions are set and before the first start, so the --help run is covered
    // too. It is needed beside the read-only bits because they do not stop a superuser and were
    // not applied to bin.
    const std::set<std::string> before = Snapshot(moved);

    // The content folder it offers by default is the moved copy's.
    const CommandResult help = RunCommand((moved / "bin" / "brindlewick").string() + " --help");
    ASSERT_EQ(help.code, 0) << help.output;
    EXPECT_NE(help.output.find((share / "content").string()), std::string::npos) << help.output;

    // The script comes from the moved copy as well, while the data folder lies outside it, so that
    // saves and records do not show up in the snapshot.
    const GameRun run =
        GameRun::PlayProgram(moved / "bin" / "brindlewick", "installed",
                             "--scene test_level --input " +
                                 (share / "content/solutions/test_level.txt").string() + " --max-seconds 300",
                             root_ / "data");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.report["levelFinished"], true) << run.output;
    EXPECT_EQ(run.report["stars"], 3);
    EXPECT_EQ(Snapshot(moved), before) << "the run wrote into the installed prefix";
}

// Tries the lookup on bare folders, with no install. Only "usr" has share/brindlewick/content
// beside its bin; "bare" has no share folder and "half" has sounds without content.
TEST(DataLocationTest, FindsTheInstalledDataOnlyWhereAContentFolderIsBesideTheBinary) {
    const fs::path root = fs::temp_directory_path() / ("bw_data_location_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "usr" / "bin");
    fs::create_directories(root / "usr" / "share" / "brindlewick" / "content");
    fs::create_directories(root / "bare" / "bin");
    fs::create_directories(root / "half" / "bin");
    fs::create_directories(root / "half" / "share" / "brindlewick" / "sounds");

    const DataLocation installed = DataLocation::Find(root / "usr" / "bin");
    EXPECT_TRUE(installed.installed);
    EXPECT_EQ(installed.content, root / "usr" / "share" / "brindlewick" / "content");
    // Neither sounds nor sprites was created under "usr": the content folder alone decides, and
    // the other two paths are derived from the same place.
    EXPECT_EQ(installed.sounds, root / "usr" / "share" / "brindlewick" / "sounds");
    EXPECT_EQ(installed.sprites, root / "usr" / "share" / "brindlewick" / "sprites");

    // What Find must fall back to. All three folders are compared, so "half" may not mix its own
    // sounds with the build's content. An empty path, standing for an unknown binary folder, gets
    // the same answer.
    const DataLocation tree = DataLocation::BuildTree();
    for (const fs::path& folder : {root / "bare" / "bin", root / "half" / "bin", fs::path()}) {
        const DataLocation found = DataLocation::Find(folder);
        EXPECT_FALSE(found.installed) << folder;
        EXPECT_EQ(found.content, tree.content) << folder;
        EXPECT_EQ(found.sounds, tree.sounds) << folder;
        EXPECT_EQ(found.sprites, tree.sprites) << folder;
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace bw::test
