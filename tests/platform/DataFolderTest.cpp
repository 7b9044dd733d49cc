/*
 * Checks how the folder for saved data is chosen: an explicit override first, then XDG_DATA_HOME,
 * then the home folder. The table test hands all three inputs straight to the rule and so needs no
 * environment. The fixture tests change the real variables and the process-wide override, then put
 * back what they found.
 */
#include "platform/DataFolder.hpp"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/TestFolder.hpp"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

TEST(DataFolderTest, ResolvesOverrideThenXdgThenHome) {
    struct Case {
        const char* what;
        std::optional<fs::path> override;
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // An override is used whole, while the other two sources get the program's folder name
    // appended. An empty override, or an empty or relative XDG value, counts as not given. With no
    // home either, the path starts at the current folder.
    const Case cases[] = {
        {"xdg set", std::nullopt, "/xdg/data", "/home/ann", "/xdg/data/brindlewick"},
        {"xdg unset", std::nullopt, nullptr, "/home/ann", "/home/ann/.local/share/brindlewick"},
        {"xdg empty", std::nullopt, "", "/home/ann", "/home/ann/.local/share/brindlewick"},
        {"xdg relative is ignored", std::nullopt, "rel/data", "/home/ann",
         "/home/ann/.local/share/brindlewick"},
        {"override wins over xdg", fs::path("/saves/here"), "/xdg/data", "/home/ann", "/saves/here"},
        {"override is taken as given", fs::path("run-data"), nullptr, "/home/ann", "run-data"},
        {"empty override is no override", fs::path(), "/xdg/data", "/home/ann", "/xdg/data/brindlewick"},
        {"no home at all", std::nullopt, nullptr, nullptr, "./.local/share/brindlewick"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataFolder::Resolve(c.override, c.xdg, c.home), c.expected) << c.what;
    }
}

// The same rule read from the real environment and the override setter.
class DataFolderEnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text is copied at once, because a later setenv may invalidate the pointer from
        // getenv. A variable that is not set leaves its optional empty.
        if (const char* v = std::getenv("XDG_DATA_HOME")) savedXdg_ = v;
        if (const char* v = std::getenv("HOME")) savedHome_ = v;
        savedOverride_ = DataFolder::Override();
        DataFolder::ClearOverride();
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", savedXdg_);
        Restore("HOME", savedHome_);
        if (savedOverride_) {
            DataFolder::SetOverride(*savedOverride_);
        } else {
            DataFolder::ClearOverride();
        }
    }
    // Keeps "not set" apart from "set to nothing": an empty optional removes the variable, while
    // an empty string is written back as such.
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    TestFolder folder;

private:
    std::optional<std::string> savedXdg_;
    std::optional<std::string> savedHome_;
    std::optional<fs::path> savedOverride_;
};

TEST_F(DataFolderEnvironmentTest, FollowsEnvironmentAndOverride) {
    const fs::path xdg = folder / "xdg";
    const fs::path home = folder / "home";
    setenv("HOME", home.c_str(), 1);

    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    EXPECT_EQ(DataFolder::Path(), xdg / "brindlewick");

    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder::Path(), home / ".local/share/brindlewick");

    DataFolder::SetOverride(folder / "chosen");
    EXPECT_EQ(DataFolder::Path(), folder / "chosen");
    // Clearing the override brings the home path back at once, so the path follows the current
    // state and not an earlier answer.
    DataFolder::ClearOverride();
    EXPECT_EQ(DataFolder::Path(), home / ".local/share/brindlewick");
}

TEST_F(DataFolderEnvironmentTest, EnsureCreatesTheFolderWithItsParents) {
    // Neither "deep" nor "xdg" exists yet, so Ensure has three levels to create.
    setenv("XDG_DATA_HOME", (folder / "deep/xdg").c_str(), 1);
    const fs::path made = DataFolder::Ensure();
    EXPECT_EQ(made, folder / "deep/xdg/brindlewick");
    EXPECT_TRUE(fs::is_directory(made));
}

}  // namespace
}  // namespace bw::test
