// F5: the running scene's file is read again; a broken file leaves the running scene and shows why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/desktop/SceneReloader.hpp"
#include "engine/EngineComponents.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/scene/FileSceneSource.hpp"
#include "engine/ui/Text.hpp"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

// Gives each process its own content folder, so test processes running side by side do not
// overwrite each other's room.json.
class SceneReloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents(ComponentRegistry::Global());
        content = fs::temp_directory_path() / ("bw_reload_" + std::to_string(getpid()));
        // Clears what an aborted run with the same process id may have left behind.
        fs::remove_all(content);
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "templates");
        fs::copy_file(fs::path(BW_CONTENT_DIR) / "templates" / "reload_error.json",
                      content / "templates" / "reload_error.json");
        // The file has to exist before LoadScene below reads it.
        WriteRoom("Lamp");
        InstallEngineSystems(engine);
        engine.SetSceneSource(std::make_shared<FileSceneSource>(content));
        engine.LoadScene("room");
        engine.FinishFrame();
    }
    void TearDown() override { fs::remove_all(content); }

    // The extra text is pasted in right after the name's value, still inside the object, so it
    // must begin with a comma. The id stays "lamp" whatever the name is, which is why the error
    // expected below speaks of "lamp" and not of "Torch".
    void WriteRoom(const std::string& lampName, const std::string& extra = {}) {
        std::ofstream(content / "scenes" / "room.json")
            << R"({ "name": "room", "objects": [ { "id": "lamp", "name": ")" + lampName + "\"" + extra +
                   " } ] }";
    }
    // Objects with a destroy request can still be in the scene's list, so they are left out.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& o : engine.ActiveScene().Objects())
            if (!o->IsDestroyRequested()) names.push_back(o->Name());
        return names;
    }
    // Gives the text of the first live object called "Message" that has a Text, or an empty string
    // when there is none.
    std::string Shown() {
        for (const auto& o : engine.ActiveScene().Objects())
            if (o->Name() == "Message" && !o->IsDestroyRequested())
                if (const Text* text = o->GetComponent<Text>()) return text->text;
        return {};
    }

    fs::path content;
    Engine engine;
};

TEST_F(SceneReloaderTest, AChangedFileIsLoadedAgainAndABrokenOneLeavesTheSceneWithItsMessageShown) {
    SceneReloader reloader(engine, content);
    WriteRoom("Candle");
    ASSERT_TRUE(reloader.Reload());
    engine.FinishFrame();
    EXPECT_THAT(Names(), ::testing::ElementsAre("Candle"));

    // The JSON is well formed and only the layer's value is refused, so the error can name the
    // object and the field.
    WriteRoom("Torch", R"(, "layer": 99)");
    EXPECT_FALSE(reloader.Reload());
    engine.FinishFrame();
    EXPECT_EQ(engine.ActiveScene().Name(), "room");
    // Contains, not ElementsAre: the message's objects now stand in the scene beside the candle.
    EXPECT_THAT(Names(), ::testing::Contains("Candle"));
    EXPECT_THAT(reloader.LastError(), ::testing::HasSubstr(R"(room.json: object "lamp", field "layer")"));
    EXPECT_THAT(Shown(), ::testing::HasSubstr(reloader.LastError()));

    // Fixed: the scene loads and the message is gone with the old scene.
    WriteRoom("Torch");
    ASSERT_TRUE(reloader.Reload());
    engine.FinishFrame();
    EXPECT_THAT(Names(), ::testing::ElementsAre("Torch"));
    EXPECT_EQ(Shown(), "");
}

}  // namespace
}  // namespace bw::test
