/*
 * Checks that a navigation mesh, once built, is stored in a file and read back by a later build of
 * the same level. The fixture points the static cache folder at a scratch path, Level() builds a
 * small walled level in a fresh NavLevel, and the tests compare where the mesh came from, the path
 * it gives and the raw bytes of its file. They then change the geometry, the agent radius, the
 * file and the folder to see when a build must do the work again.
 */
#include "engine/navigation/NavMeshCache.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NavLevel.hpp"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

// A scratch cache folder, switched on for the test and off again afterwards.
class NavMeshCacheTest : public ::testing::Test {
protected:
    NavMeshCacheTest() {
        // The process id and the test name keep the folders of test processes running side by side
        // apart.
        folder_ =
            fs::temp_directory_path() / ("bw-navcache-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run with the same process id could otherwise feed the first
        // build from its cache.
        fs::remove_all(folder_);
        NavMeshCache::SetFolder(folder_ / "navmesh");
    }
    ~NavMeshCacheTest() override {
        NavMeshCache::SetFolder(std::nullopt);
        // With an error code remove_all reports file system errors without throwing; an exception
        // leaving this destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // A floor with two walls (the second one where `gapX` says) and the mesh built; returns the
    // path round the walls, which tells two meshes apart.
    static std::vector<glm::vec3> Level(NavLevel& level, float gapX = 3) {
        level.Floor();
        // With gapX = 3 this wall spans x from -8 to 3 and blocks the straight line at x = 0,
        // while the second starts at 4.5. With gapX = -2 it ends at -2 and the second, from -0.5
        // to 8, blocks instead, so the corners differ.
        level.Wall(-8, gapX, -0.2f, 0.2f);
        level.Wall(gapX + 1.5f, 8, 3.8f, 4.2f);
        level.Build();
        std::vector<glm::vec3> path;
        EXPECT_TRUE(level.Nav().CalculatePath({0, 0, -6}, {0, 0, 7}, path));
        return path;
    }
    fs::path File() const { return NavMeshCache::FileOf(folder_ / "navmesh", "Untitled"); }
    std::string Bytes() const {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Opening truncates the old file, and the temporary stream closes at the end of the statement,
    // so the bytes are written before the next build reads them.
    void Overwrite(const std::string& bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }

    fs::path folder_;
};

TEST_F(NavMeshCacheTest, ASecondBuildOfTheSameLevelComesFromItsFileAndIsTheSameMesh) {
    NavLevel first;
    const auto built = Level(first);
    EXPECT_FALSE(first.Nav().FromCache());
    ASSERT_TRUE(fs::exists(File()));

    NavLevel second;
    const auto cached = Level(second);
    EXPECT_TRUE(second.Nav().FromCache());
    EXPECT_EQ(second.Nav().PolygonCount(), first.Nav().PolygonCount());
    EXPECT_EQ(cached, built) << "the same corners, to the last bit";
}

TEST_F(NavMeshCacheTest, ChangedGeometryOrSettingsRebuildAndReplaceTheFile) {
    NavLevel first;
    const auto before = Level(first);
    const std::string oldFile = Bytes();

    NavLevel moved;
    const auto after = Level(moved, -2);
    EXPECT_FALSE(moved.Nav().FromCache()) << "a wall moved";
    EXPECT_NE(after, before);
    EXPECT_NE(Bytes(), oldFile) << "the file now holds the new mesh";
    // The same level once more shows that the replaced file can be read, not merely that its bytes
    // differ.
    NavLevel again;
    EXPECT_EQ(Level(again, -2), after);
    EXPECT_TRUE(again.Nav().FromCache());

    NavLevel wider;
    // The walls match the file just stored, so only the radius can cause the rebuild. It has to be
    // set before Level() builds.
    wider.engine.ActiveScene().Navigation().agentRadius = 0.6f;
    Level(wider, -2);
    EXPECT_FALSE(wider.Nav().FromCache()) << "another agent radius";
}

TEST_F(NavMeshCacheTest, ADamagedFileIsRebuiltNeverTrusted) {
    NavLevel first;
    const auto built = Level(first);
    const std::string good = Bytes();
    ASSERT_GT(good.size(), 200u);
    std::string flipped = good;
    // XOR with a non-zero value is sure to change the byte.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x5a);
    // An empty file, foreign text, the first half, one changed byte, and the full content with
    // extra bytes after it: a good beginning alone must not be accepted.
    const std::vector<std::string> damaged = {"", "not a cache file", good.substr(0, good.size() / 2),
                                              flipped, good + "trailing"};
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        Overwrite(damaged[i]);
        NavLevel level;
        EXPECT_EQ(Level(level), built);
        EXPECT_FALSE(level.Nav().FromCache());
        // This also needs building and writing to be repeatable to the byte.
        EXPECT_EQ(Bytes(), good) << "written again whole";
    }
}

TEST_F(NavMeshCacheTest, AFolderThatCannotBeWrittenLeavesTheGameBuildingEveryTime) {
    // A plain file where the folder should be: nothing can be made under it, even by root.
    std::ofstream(folder_.string() + "-blocker") << "x";
    NavMeshCache::SetFolder(fs::path(folder_.string() + "-blocker") / "navmesh");
    // Had the first build managed to store its mesh, the second would report FromCache().
    NavLevel first, second;
    const auto built = Level(first);
    EXPECT_EQ(Level(second), built);
    EXPECT_FALSE(second.Nav().FromCache());
    // The blocker lies beside folder_, not in it, so the fixture does not remove it.
    fs::remove(folder_.string() + "-blocker");
}

TEST(NavMeshCacheFileTest, LevelNamesBecomeSafeFileNames) {
    EXPECT_EQ(NavMeshCache::FileOf("/c", "c12"), fs::path("/c/c12.navmesh"));
    // The two dots, the slashes, the space and the dot before "json" each become an underscore, so
    // a level name cannot lead out of the folder or change the extension.
    EXPECT_EQ(NavMeshCache::FileOf("/c", "../levels/my level.json"),
              fs::path("/c/___levels_my_level_json.navmesh"));
    EXPECT_EQ(NavMeshCache::FileOf("/c", ""), fs::path("/c/_.navmesh"));
}

}  // namespace
}  // namespace bw::test
