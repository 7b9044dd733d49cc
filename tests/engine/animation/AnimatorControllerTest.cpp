/*
 * Checks how animator files are read, from the JSON text up to a component in a scene. Text parsed
 * directly must fail with a message naming the file and the key; files written to a scratch folder
 * are then loaded through Animator, and through scenes that name them. A bad controller is treated
 * in two ways: set on a live animator it is logged and the old one stays, but named in a scene
 * file it stops the scene from loading. The last test loads the shipped files from the default
 * folder, so the scratch folder must have been put back by then.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/animation/AnimationFileError.hpp"
#include "engine/animation/AnimationFiles.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/animation/EventReceiver.hpp"
#include "engine/animation/RegisterAnimationComponents.hpp"
#include "engine/log/LogCapture.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"

namespace bw::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Returns the message of the parse error. "(no error)" lacks the "guard.json: " prefix, so a file
// that is wrongly accepted fails the caller's check. Only AnimationFileError is caught: a case
// that is not even valid JSON throws a different exception and fails the test as a mistake in the
// table.
std::string ParseError(const std::string& json) {
    try {
        AnimatorController::Parse(nlohmann::ordered_json::parse(json), "guard.json");
    } catch (const AnimationFileError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(AnimatorControllerTest, BadFilesNameTheFileAndTheKey) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The expected text begins with the path to the faulty value, with list positions counted from
    // 0: "states[0].events[0].time" is the time of the first state's first event. The "lenght" row
    // also lacks a length, yet the unknown key is what gets reported, which points straight at the
    // typing error.
    const Case cases[] = {
        {R"([])", "expected an object, got an array"},
        {R"({"states": []})", "states: an animator needs at least one state"},
        {R"({"states": [{"name": "A"}]})", "states[0].length: missing"},
        {R"({"states": [{"name": "A", "lenght": 1}]})", "states[0].lenght: unknown key"},
        {R"({"states": [{"name": "A", "length": 0}]})", "states[0].length: must be more than 0 seconds"},
        {R"({"states": [{"name": "A", "length": "1"}]})",
         "states[0].length: expected a number, got a string"},
        {R"({"states": [{"name": "A", "length": 1}, {"name": "A", "length": 1}]})",
         "states[1].name: state \"A\" is listed twice"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 1.5, "operation": "Hit"}]}]})",
         "states[0].events[0].time: must lie within the clip"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0.5}]}]})",
         "states[0].events[0].operation: missing"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0.5, "operation": "Hit", "argument": [1]}]}]})",
         "states[0].events[0].argument: expected a bool, a number or a string"},
        {R"({"defaultState": "B", "states": [{"name": "A", "length": 1}]})",
         "defaultState: no state is called \"B\""},
        {R"({"parameters": {"Run": 1}, "states": [{"name": "A", "length": 1}]})",
         "parameters.Run: expected true or false"},
        {R"({"parameters": {"Run": false}, "triggers": ["Run"], "states": [{"name": "A", "length": 1}]})",
         "triggers[0]: \"Run\" is already a bool parameter"},
        {R"({"states": [{"name": "A", "length": 1}], "transitions": [{"from": "A", "to": "B", "exitTime": true}]})",
         "transitions[0].to: no state is called \"B\""},
        {R"({"states": [{"name": "A", "length": 1}], "transitions": [{"from": "Any", "to": "A", "exitTime": true}]})",
         "transitions[0].from: no state is called \"Any\" (\"*\" means any state)"},
        {R"({"states": [{"name": "A", "length": 1}], "transitions": [{"from": "A", "to": "A"}]})",
         "transitions[0]: a transition needs conditions or \"exitTime\": true"},
        {R"({"states": [{"name": "A", "length": 1}], "transitions": [{"from": "*", "to": "A", "exitTime": true}]})",
         "transitions[0].exitTime: a transition from any state has no clip to wait for"},
        {R"({"states": [{"name": "A", "length": 1}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"bool": "Run"}]}]})",
         "transitions[0].conditions[0].bool: no bool parameter is called \"Run\""},
        {R"({"triggers": ["Go"], "states": [{"name": "A", "length": 1}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"bool": "Go", "trigger": "Go"}]}]})",
         "transitions[0].conditions[0]: a condition names either a \"bool\" or a \"trigger\""},
        {R"({"triggers": ["Go"], "states": [{"name": "A", "length": 1}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"trigger": "Go", "equals": false}]}]})",
         "transitions[0].conditions[0].equals: only bool conditions compare a value"},
    };
    for (const Case& c : cases) {
        const std::string error = ParseError(c.json);
        // The JSON is printed on failure because the rows have no names of their own.
        EXPECT_THAT(error, StartsWith("guard.json: ")) << c.json;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.json;
    }
}

// A scratch animators folder; the default folder comes back afterwards.
class AnimatorFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventReceiver::Register();
        // The folder is one setting for the whole process, so the old value has to be read before
        // SetFolder replaces it.
        saved = AnimationFiles::Folder();
        // The running test's name is part of the path, so the tests of this fixture do not find
        // each other's files.
        folder =
            std::filesystem::temp_directory_path() /
            ("bw-animators-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
        AnimationFiles::SetFolder(folder);
    }
    void TearDown() override {
        // Without this, later tests in the same process would look for animators in a folder that
        // has been deleted.
        AnimationFiles::SetFolder(saved);
        std::filesystem::remove_all(folder);
    }
    // Takes the name without its extension, as the controller field and SetController do.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / (name + ".json")) << text;
    }

    std::filesystem::path saved;
    std::filesystem::path folder;
    Engine engine;
    LogCapture log;
};

TEST_F(AnimatorFolderTest, TheControllerFieldIsBoundInAwake) {
    Write("door", R"({ "states": [ { "name": "Shut", "length": 1, "loop": true,
                                     "events": [ { "time": 0.5, "operation": "Hit" } ] } ] })");
    // Awake is held back until EndConstruction. The controller field is set only after
    // AddComponent has returned, so an Awake run at once would find it empty.
    engine.BeginConstruction();
    GameObject& object = engine.CreateGameObject("door1");
    auto& events = object.AddComponent<EventReceiver>();
    object.AddComponent<Animator>().controller = "door";
    engine.EndConstruction();
    // No tick has run yet, so the state can only come from Awake. The file names no default state,
    // and its first state is used.
    EXPECT_EQ(object.GetComponent<Animator>()->CurrentState(), "Shut");
    // 30 ticks reach 0.5 s, where the event lies; the loop would bring it again only at 1.5 s.
    for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60);
    EXPECT_EQ(events.calls.size(), 1u);
    // An empty log also shows that the receiver was found to handle "Hit".
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorFolderTest, AMissingOrBadFileIsLoggedAndTheOldControllerStays) {
    Write("good", R"({ "states": [ { "name": "Idle", "length": 1 } ] })");
    // The text breaks off after the comma, so it fails as JSON before any key is looked at.
    Write("broken", R"({ "states": [ { "name": "Idle", "length": 1 }, )");
    Animator& animator = engine.CreateGameObject("npc").AddComponent<Animator>();
    ASSERT_TRUE(animator.SetController("good"));

    EXPECT_FALSE(animator.SetController("absent"));
    EXPECT_FALSE(animator.SetController("broken"));
    const std::vector<std::string> lines = log.Lines();
    // One line for each failed call, in the order of the calls.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0],
                HasSubstr("Animator on \"npc\": " + (folder / "absent.json").string() + ": cannot be read"));
    EXPECT_THAT(lines[1], HasSubstr((folder / "broken.json").string() + ": not valid JSON"));
    EXPECT_EQ(animator.CurrentState(), "Idle");
    // The field keeps the name of the controller in use, not of the one last asked for.
    EXPECT_EQ(animator.controller, "good");
}

TEST_F(AnimatorFolderTest, ASceneNamingABadControllerDoesNotLoad) {
    Write("lamp", R"({ "states": [ { "name": "On", "length": "long" } ] })");
    Write("torch", R"({ "states": [ { "name": "Lit", "length": 2, "loop": true } ] })");
    RegisterAnimationComponents(ComponentRegistry::Global());
    RegisterAnimationComponents(ComponentRegistry::Global());  // harmless
    // Builds a scene of one object with one component, so type and controller are the only things
    // that differ between the cases.
    auto scene = [](const char* type, const char* controller) {
        return std::string(
                   R"({ "name": "room", "objects": [ { "id": "a", "name": "Light", "components": [ { "type": ")") +
               type + R"(", "controller": ")" + controller + R"(" } ] } ] })";
    };
    TemplateLibrary templates;
    // Both component types have a controller field, and both must refuse the scene.
    for (const char* type : {"Animator", "AnimationPlayer"}) {
        try {
            SceneFile::Parse(scene(type, "lamp"), "room.json", templates);
            // Reached only if Parse did not throw. ADD_FAILURE does not end the test, so the other
            // type is still tried.
            ADD_FAILURE() << type << ": the scene loaded";
        } catch (const SceneLoadError& e) {
            EXPECT_THAT(e.what(), HasSubstr("room.json")) << type;
            // The message carries both places: the scene file that names the controller and the
            // key inside the animator file that is wrong.
            EXPECT_THAT(e.what(), HasSubstr("lamp.json: states[0].length: expected a number")) << type;
        }
    }
    // The same scene text with a good controller loads, which shows that the failures above came
    // from the animator file alone.
    engine.LoadScene(SceneFile::Parse(scene("Animator", "torch"), "room.json", templates));
    engine.Tick(1.0 / 60);
    Animator* animator = engine.FindObjectOfType<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->CurrentState(), "Lit");
}

TEST(ShippedAnimatorsTest, EveryFileInTheAnimatorsFolderLoads) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(AnimationFiles::Folder())) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        // Load adds the folder and the extension itself, so it is given the bare stem: "door" for
        // door.json.
        EXPECT_NO_THROW(AnimationFiles::Load(entry.path().stem().string())) << entry.path();
    }
    // With an empty folder the loop would check nothing and the test would still pass.
    EXPECT_GT(files, 0) << "no animator files in " << AnimationFiles::Folder();
}

}  // namespace
}  // namespace bw::test
