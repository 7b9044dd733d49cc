// The level checker: every shipped scene passes it, and a level built with faults gets one line per
// fault naming the object.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameRun.hpp"
#include "app/LevelChecker.hpp"
#include "engine/EngineComponents.hpp"
#include "engine/animation/AnimationFiles.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/scene/FileSceneSource.hpp"
#include "game/GameComponents.hpp"
#include "game/items/CharacterCatalogueFile.hpp"

namespace bw::test {
namespace {

namespace fs = std::filesystem;
using ::testing::UnorderedElementsAre;

// Two rooms split by a wall at z 0 with a yellow door in it; the yellow key lies in the thief's
// (south) room, so the north room counts as reachable. A closet in the north-west corner is shut by
// a blue door whose key lies inside it. Besides: a coin in the dividing wall (thin enough for the
// thief to take it from beside the wall), a guard whose path runs
// into that wall, a camera and a laser stand that call nobody (the stand is not in the director's
// list either).
const char* const kFaultyLevel = R"({ "name": "faulty", "objects": [
  { "id": "director", "template": "#director" },
  { "id": "floor", "template": "#floor", "scale": [20, 1, 20] },
  { "id": "wall-w", "template": "#wall", "position": [-10.2, 0, 0], "scale": [0.4, 1, 20.8] },
  { "id": "wall-e", "template": "#wall", "position": [10.2, 0, 0], "scale": [0.4, 1, 20.8] },
  { "id": "wall-s", "template": "#wall", "position": [0, 0, -10.2], "scale": [20, 1, 0.4] },
  { "id": "wall-n", "template": "#wall", "position": [0, 0, 10.2], "scale": [20, 1, 0.4] },
  { "id": "mid-west", "template": "#wall", "position": [-5.5, 0, 0], "scale": [9, 1, 0.4] },
  { "id": "mid-east", "template": "#wall", "position": [5.5, 0, 0], "scale": [9, 1, 0.4] },
  { "id": "yellow-door", "template": "#door", "position": [0, 0, 0] },
  { "id": "closet-e", "template": "#wall", "position": [-6, 0, 8], "scale": [0.4, 1, 4] },
  { "id": "closet-sw", "template": "#wall", "position": [-9.5, 0, 6], "scale": [1, 1, 0.4] },
  { "id": "closet-se", "template": "#wall", "position": [-6.5, 0, 6], "scale": [1, 1, 0.4] },
  { "id": "blue-door", "template": "#door", "position": [-8, 0, 6],
    "overrides": { "DoorController": { "needKey": "key_blue" } } },
  { "id": "player", "template": "#player", "position": [0, 0.95, -8] },
  { "id": "yellow-key", "template": "#key", "position": [-5, 0.5, -5] },
  { "id": "blue-key", "template": "#key", "position": [-8, 0.5, 8],
    "overrides": { "RotableItem": { "name": "key_blue" } } },
  { "id": "chest1", "template": "#chest", "position": [5, 0.5, 5] },
  { "id": "chest2", "template": "#chest", "position": [-8, 0.5, 9] },
  { "id": "coin-in-wall", "template": "#coin", "position": [5, 0.5, 0] },
  { "id": "g1", "template": "#guard", "position": [6, 0, -5],
    "overrides": { "WaypointTraveller": { "waypoints": [[6, 0, -5], [6, 0, 0]] } } },
  { "id": "cam", "template": "#security_camera", "position": [-5, 0, -8] },
  { "id": "laser", "template": "#laser_stand", "position": [9, 0, -3], "rotation": [0, 270, 0] },
  { "id": "gate", "template": "#exit_gate", "position": [0, 0, 9.6] } ] })";

class LevelCheckerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterGameComponents(ComponentRegistry::Global());
        AnimationFiles::SetFolder(fs::path(BW_CONTENT_DIR) / "animators");
        CharacterCatalogueFile::SetFolder(fs::path(BW_CONTENT_DIR) / "items");
    }

    static std::vector<std::string> Check(const std::string& nameOrPath) {
        Engine engine;
        InstallEngineSystems(engine);
        engine.SetSceneSource(std::make_shared<FileSceneSource>(BW_CONTENT_DIR));
        return LevelChecker::Check(engine, nameOrPath);
    }

    // Writes a scene into the temporary folder and gives its path.
    static std::string Write(const std::string& name, const std::string& text) {
        const fs::path path =
            fs::temp_directory_path() / ("bw_check_" + name + "_" + std::to_string(getpid()) + ".json");
        std::ofstream(path) << text;
        return path.string();
    }
};

TEST_F(LevelCheckerTest, EveryShippedSceneIsSound) {
    std::vector<fs::path> scenes;
    for (const auto& entry : fs::directory_iterator(fs::path(BW_CONTENT_DIR) / "scenes"))
        if (entry.path().extension() == ".json") scenes.push_back(entry.path());
    ASSERT_FALSE(scenes.empty());
    for (const fs::path& scene : scenes)
        EXPECT_THAT(Check(scene.stem().string()), ::testing::IsEmpty()) << scene.filename();
}

TEST_F(LevelCheckerTest, EachFaultIsOneLineNamingTheObject) {
    const std::string path = Write("faulty", kFaultyLevel);
    EXPECT_THAT(Check(path), UnorderedElementsAre(
                                 "coin-in-wall: the coin at (5, 0.5, 0) is inside the wall mid-east",
                                 "blue-key: the key at (-8, 0.5, 8) cannot be reached from the thief's start",
                                 "chest2: the chest at (-8, 0.5, 9) cannot be reached from the thief's start",
                                 "g1: waypoint 1 (6, 0, 0) is not on the navigation mesh",
                                 "cam/CameraSpot: the camera lists no guard (attentionTargets)",
                                 "laser: the laser stand lists no guard (attentionTargets)",
                                 "laser: the laser stand is not in the level director's allLaserStands, so "
                                 "its alarm is not counted",
                                 "level: holds no active HUD (MainCanvas)"));
    fs::remove(path);
}

TEST_F(LevelCheckerTest, LevelRulesHoldOnlyWhereADirectorIs) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> findings;
    };
    const std::vector<Case> cases = {
        {"a director and nothing else",
         R"({ "name": "empty", "objects": [ { "id": "director", "template": "#director" } ] })",
         {"level: holds no chest", "level: holds no exit gate", "level: holds no active HUD (MainCanvas)",
          "level: holds no thief (PlayerControls)"}},
        // Each of these played on without counts or popups (a disabled director finds nothing).
        {"a switched-off HUD and a disabled director",
         R"({ "name": "parts", "objects": [
            { "id": "director", "template": "#director",
              "overrides": { "SceneDirector": { "enabled": false } } },
            { "id": "floor", "template": "#floor", "scale": [10, 1, 10] },
            { "id": "hud", "template": "#hud", "active": false },
            { "id": "player", "template": "#player", "position": [0, 0.95, -3] },
            { "id": "chest", "template": "#chest", "position": [2, 0.5, 0] },
            { "id": "gate", "template": "#exit_gate", "position": [0, 0, 4] } ] })",
         {"level: holds no active HUD (MainCanvas)",
          "director: the level director is disabled, so it finds none of the level's parts"}},
        {"a menu-like scene without a director",
         R"({ "name": "menu", "objects": [ { "id": "floor", "template": "#floor" } ] })",
         {}},
    };
    for (const Case& c : cases) {
        const std::string path = Write("rules", c.text);
        EXPECT_EQ(Check(path), c.findings) << c.what;
        fs::remove(path);
    }

    // A scene that does not load is one finding with the loader's message.
    const std::string broken = Write("broken", R"({ "name": "broken", "objects": [
        { "id": "g1", "template": "#guard", "overrides": { "WaypointTraveller": { "waypoint": [] } } } ] })");
    EXPECT_THAT(
        Check(broken),
        ::testing::ElementsAre(::testing::HasSubstr(
            R"(does not load: )" + broken +
            R"(: object "g1", field "WaypointTraveller.waypoint": WaypointTraveller has no field "waypoint")")));
    fs::remove(broken);
}

TEST_F(LevelCheckerTest, TheCommandLineExitsWithOneWhenThereAreFindings) {
    const std::string path = Write("cli", kFaultyLevel);
    const GameRun faulty = GameRun::Play("check_faulty", "--check-level " + path);
    EXPECT_EQ(faulty.code, 1);
    EXPECT_THAT(faulty.output, ::testing::HasSubstr("chest2: the chest at (-8, 0.5, 9) cannot be reached"));
    EXPECT_THAT(faulty.output,
                ::testing::HasSubstr("g1: waypoint 1 (6, 0, 0) is not on the navigation mesh"));
    fs::remove(path);

    const GameRun sound = GameRun::Play("check_sound", "--check-level test_level");
    EXPECT_EQ(sound.code, 0) << sound.output;
}

}  // namespace
}  // namespace bw::test
