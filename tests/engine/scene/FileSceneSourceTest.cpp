/*
 * Checks how scenes are found on disk by name, path or build index, which errors a bad content
 * folder gives, and how templates are shared between loads. Each test writes a small folder of
 * scenes and templates into the temp directory and points a source at it. Most checks call Prepare
 * directly; the last one goes through the engine, which asks the source for its scenes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/object/Engine.hpp"
#include "engine/scene/FileSceneSource.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/SceneTestTypes.hpp"
#include "engine/scene/Template.hpp"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

// A content folder of its own for each test, removed afterwards.
class FileSceneSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSceneTestTypes();
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and test name keep runs at the same time apart. The folder is cleared
        // first, since a run that crashed may have left one behind under the same name.
        dir = fs::temp_directory_path() / ("bw-scenes-" + std::to_string(::getpid()) + "-" + test);
        fs::remove_all(dir);
        Write("scenes/boot.json", R"({ "name": "boot", "buildIndex": 0 })");
        Write("scenes/MainMenu.json", R"({ "name": "MainMenu", "buildIndex": 1 })");
        // The build indices jump from 1 to 3, so an index is matched by value and not by position
        // in the folder. The guard template is used twice here, once to build an object and once
        // as a reference.
        Write("scenes/c1.json", R"({ "name": "c1", "buildIndex": 3, "objects": [
            { "id": "g", "template": "#guard" },
            { "id": "s", "components": [ { "type": "TestProbe", "spawn": "#guard", "target": "@g" } ] } ] })");
        // Wrong on purpose: the name inside differs from the file name.
        Write("scenes/c2.json", R"({ "name": "c3" })");
        // Wrong on purpose: there is no ghost template in the folder.
        Write("scenes/lost.json", R"({ "name": "lost", "objects": [
            { "id": "x", "components": [ { "type": "TestProbe", "spawn": "#ghost" } ] } ] })");
        // Shares the folder with the scenes and must not disturb lookups by index.
        Write("scenes/notes.txt", "not a scene");
        Write("templates/guard.json", R"({ "name": "guard", "objects": [
            { "id": "guard", "name": "Guard", "components": [ { "type": "TestProbe", "count": 4 } ] } ] })");
        Write("elsewhere/custom.json", R"({ "name": "whatever", "buildIndex": 9 })");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Creates the folders on the way and replaces a file that already exists. The stream is a
    // temporary, so the text is flushed and the file closed by the end of the statement.
    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((dir / file).parent_path());
        std::ofstream(dir / file) << text;
    }
    std::string Path(const std::string& file) const { return (dir / file).generic_string(); }
    // Key is a scene name or a build index, the two things Prepare accepts. Success comes back as
    // "(loaded)", so a missing error shows up as a text mismatch.
    template <class Key>
    std::string ErrorOf(FileSceneSource& source, const Key& key) {
        try {
            source.Prepare(key);
        } catch (const SceneLoadError& e) {
            return e.what();
        }
        return "(loaded)";
    }

    fs::path dir;
};

TEST_F(FileSceneSourceTest, FindsScenesByNamePathAndBuildIndex) {
    FileSceneSource source(dir);
    const struct {
        std::string query;
        std::string name;
    } byName[] = {
        {"c1", "c1"},
        {"Scenes/MainMenu", "MainMenu"},
        {"MainMenu.json", "MainMenu"},
        {Path("scenes/boot.json"), "boot"},
        {Path("elsewhere/custom.json"), "whatever"},  // outside the scenes folder any name goes
    };
    // A leading "Scenes/" and a trailing ".json" are both optional, and a full path works as well.
    for (const auto& c : byName) {
        const auto scene = source.Prepare(c.query);
        EXPECT_EQ(scene->Name(), c.name) << c.query;
    }
    EXPECT_EQ(source.Prepare("c1")->Path(), Path("scenes/c1.json"));

    const struct {
        int index;
        std::string name;
    } byIndex[] = {{0, "boot"}, {1, "MainMenu"}, {3, "c1"}};
    for (const auto& c : byIndex) EXPECT_EQ(source.Prepare(c.index)->Name(), c.name) << c.index;
}

TEST_F(FileSceneSourceTest, UnknownOrInconsistentScenesAreLoadErrors) {
    FileSceneSource source(dir);
    EXPECT_EQ(ErrorOf(source, "nowhere"),
              "unknown scene \"nowhere\" (no " + Path("scenes/nowhere.json") + ")");
    // The error quotes the name as it was asked for, but gives the path that was tried, with
    // "Scenes/" mapped to the scenes folder.
    EXPECT_EQ(ErrorOf(source, "Scenes/nowhere"),
              "unknown scene \"Scenes/nowhere\" (no " + Path("scenes/nowhere.json") + ")");
    EXPECT_EQ(ErrorOf(source, "c2"),
              Path("scenes/c2.json") + ": field \"name\": \"c3\" does not match the file name \"c2\"");
    EXPECT_EQ(ErrorOf(source, "lost"), Path("scenes/lost.json") +
                                           ": object \"x\", field \"spawn\": no template \"ghost\" (no " +
                                           Path("templates/ghost.json") + ")");
    // elsewhere/custom.json does have build index 9, but only the scenes folder is searched for
    // indices.
    EXPECT_EQ(ErrorOf(source, 9), "no scene has build index 9 (in " + Path("scenes") + ")");

    // Index 3 belongs to c1 alone, yet asking for it fails: a clash between any two scenes spoils
    // every lookup by index. The new source is made after the file is written, so the result does
    // not hang on what the first one has already read.
    Write("scenes/again.json", R"({ "name": "again", "buildIndex": 1 })");
    FileSceneSource fresh(dir);
    EXPECT_EQ(ErrorOf(fresh, 3), Path("scenes/MainMenu.json") + " and " + Path("scenes/again.json") +
                                     " both have build index 1");
}

TEST_F(FileSceneSourceTest, LoadsThroughTheEngineWithTemplatesReadOnce) {
    // The test keeps its own share of the source to reach the template library after handing it to
    // the engine.
    auto source = std::make_shared<FileSceneSource>(dir);
    Engine engine;
    engine.SetSceneSource(source);
    engine.LoadScene("c1");
    engine.FinishFrame();
    ASSERT_EQ(engine.ActiveScene().Objects().size(), 2u);
    GameObject& guard = *engine.ActiveScene().Objects()[0];
    const Probe& spawner = *engine.ActiveScene().Objects()[1]->GetComponent<Probe>();
    // The name comes from the template; the scene itself gives this object only the id "g".
    EXPECT_EQ(guard.Name(), "Guard");
    // "@g" leads to the object built from the template.
    EXPECT_EQ(spawner.target.Get(), &guard);
    // Copied out of the probe, because the second load below replaces the scene the probe belongs
    // to.
    const TemplateRef spawn = spawner.spawn;
    ASSERT_NE(spawn, nullptr);
    // Compares the references themselves, not the contents: the scene and the library must share
    // one template.
    EXPECT_EQ(spawn, source->Templates().Require("guard"));

    // The template was kept: a broken file on disk does not matter until the next run.
    Write("templates/guard.json", "{");
    // Build index 3 is c1 again, so its "#guard" references are resolved a second time.
    engine.LoadScene(3);
    engine.FinishFrame();
    EXPECT_EQ(engine.ActiveScene().Name(), "c1");
    EXPECT_EQ(engine.ActiveScene().Objects()[1]->GetComponent<Probe>()->spawn, spawn);
    GameObject& spawned = spawn->Instantiate(engine, nullptr);
    // The count of 4 is from the text first read, so the kept template can still build objects.
    EXPECT_EQ(spawned.GetComponent<Probe>()->count, 4);
}

}  // namespace
}  // namespace bw::test
