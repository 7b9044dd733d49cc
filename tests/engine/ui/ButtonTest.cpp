/*
 * Loads a small scene from JSON text and checks how a Button turns its on-click bindings into
 * calls on another object's behaviours. A binding names a target, an operation and perhaps an
 * argument; a click, by Tap or Click(), runs it on both ClickTargets of the door, and these write
 * each call to the Journal, which the tests compare line by line. Errors come in two kinds: a
 * binding of the wrong shape makes the load throw, while a well-formed one that does not match its
 * operation is logged as an error and the scene still loads.
 */
#include "engine/ui/Button.hpp"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/LogCapture.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Journal.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "engine/ui/RegisterUiComponents.hpp"
#include "engine/ui/UiFixture.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A behaviour with operations of every argument kind; each call is written to the journal.
class ClickTarget : public Behaviour {
public:
    static void Register() {
        // SetUp calls this before each test, but the registry is global. The static initialiser
        // runs its lambda once per process, so the type is registered a single time.
        static const bool done = [] {
            ComponentRegistry::Global()
                .Register<ClickTarget>("TestClickTarget")
                .Field("label", &ClickTarget::label)
                .Operation("Open", &ClickTarget::Open)
                .Operation("SetCount", &ClickTarget::SetCount)
                .Operation("SetSpeed", &ClickTarget::SetSpeed)
                .Operation("Say", &ClickTarget::Say)
                .Operation("Toggle", &ClickTarget::Toggle);
            return true;
        }();
        (void)done;
    }

    // Set from the scene file and put before each journal line, so that "x.Open" and "y.Open" tell
    // the two components of one object apart.
    std::string label;
    void Open() { Note("Open"); }
    void SetCount(int n) { Note(fmt::format("SetCount {}", n)); }
    void SetSpeed(float s) { Note(fmt::format("SetSpeed {}", s)); }
    void Say(std::string s) { Note("Say " + s); }
    void Toggle(bool on) { Note(fmt::format("Toggle {}", on)); }

private:
    void Note(const std::string& what) { Journal::Note(label + "." + what); }
};

class ButtonTest : public UiFixture {
protected:
    void SetUp() override {
        RegisterUiComponents(ComponentRegistry::Global());
        ClickTarget::Register();
    }

    // A canvas, a "Door" object with two ClickTargets (x and y) and a 300 × 200 "Play" button in the
    // middle of the screen with the given bindings.
    void LoadScene(const std::string& bindings) {
        // The bindings text is pasted in unquoted as the value of onClick, so it must be a
        // complete JSON value. Passing something other than an array is how one of the malformed
        // cases is made.
        const std::string text = R"({ "name": "buttons", "objects": [
            { "id": "canvas", "components": [
                { "type": "RectTransform" }, { "type": "CanvasScaler" }, { "type": "Canvas" } ] },
            { "id": "door", "name": "Door", "components": [
                { "type": "TestClickTarget", "label": "x" }, { "type": "TestClickTarget", "label": "y" } ] },
            { "id": "play", "name": "Play", "parent": "@canvas", "components": [
                { "type": "RectTransform", "sizeDelta": [300, 200] }, { "type": "Image" },
                { "type": "Button", "onClick": )" +
                                 bindings + R"( } ] } ] })";
        TemplateLibrary templates;
        engine.LoadScene(SceneFile::Parse(text, "buttons.json", templates));
        // Ends the frame in which the scene was loaded, before a test taps or clicks.
        engine.FinishFrame();
    }
    Button& PlayButton() { return *engine.FindObjectOfType<Button>(); }
};

TEST_F(ButtonTest, ATapCallsTheBoundOperationsByNameWithTheirArguments) {
    LoadScene(R"([
        { "target": "@door", "operation": "Open" },
        { "target": "@door", "operation": "SetCount", "argument": 3 },
        { "target": "@door", "operation": "SetSpeed", "argument": 2 },
        { "target": "@door", "operation": "SetSpeed", "argument": 0.5 },
        { "target": "@door", "operation": "Say", "argument": "hi" },
        { "target": "@door", "operation": "Toggle", "argument": true } ])");
    // Added last in code and expected last in the journal: listeners on onClick run after the
    // scene's bindings.
    PlayButton().onClick.Add([] { Journal::Note("onClick"); });

    // The middle of the 540 × 960 test screen, where the button lies.
    Tap({270, 480});
    // Bindings run in file order, and each one reaches both components before the next starts. The
    // whole number 2 is accepted for a float operation.
    EXPECT_THAT(Journal::Lines(),
                ElementsAre("x.Open", "y.Open", "x.SetCount 3", "y.SetCount 3", "x.SetSpeed 2",
                            "y.SetSpeed 2", "x.SetSpeed 0.5", "y.SetSpeed 0.5", "x.Say hi", "y.Say hi",
                            "x.Toggle true", "y.Toggle true", "onClick"));
}

TEST_F(ButtonTest, BadBindingsAreReportedWhenTheSceneLoads) {
    struct Case {
        const char* binding;
        const char* error;  // empty: none
    };
    // The index in the messages counts from 0. 2.5 is refused for a whole-number operation, but
    // 4.0 is accepted because it has no fractional part.
    const Case cases[] = {
        {R"({ "target": "@door", "operation": "Opne" })",
         R"(Button "Play": no behaviour on "Door" has the operation "Opne" (on-click binding 0))"},
        {R"({ "target": "@door", "operation": "SetCount", "argument": "three" })",
         R"(Button "Play": operation "SetCount" on "Door" needs a whole-number argument (on-click binding 0))"},
        {R"({ "target": "@door", "operation": "SetCount", "argument": 2.5 })",
         R"(Button "Play": operation "SetCount" on "Door" needs a whole-number argument (on-click binding 0))"},
        {R"({ "target": "@door", "operation": "Toggle" })",
         R"(Button "Play": operation "Toggle" on "Door" needs a true/false argument (on-click binding 0))"},
        {R"({ "target": "@door", "operation": "Open", "argument": 1 })",
         R"(Button "Play": operation "Open" on "Door" takes no argument (on-click binding 0))"},
        {R"({ "target": null, "operation": "Open" })",
         R"(Button "Play": on-click binding 0 (operation "Open") has no target object)"},
        {R"({ "target": "@door", "operation": "SetCount", "argument": 4.0 })", ""},
    };
    for (const Case& c : cases) {
        // Must exist before the scene loads to catch its messages, and is made anew for each case
        // so that errors don't carry over.
        const LogCapture log;
        LoadScene(std::string("[") + c.binding + "]");
        std::vector<std::string> errors;
        for (const auto& e : log.Entries())
            if (e.level == DebugLog::Level::Error) errors.push_back(e.text);
        if (*c.error == '\0')
            EXPECT_THAT(errors, IsEmpty()) << c.binding;
        else
            EXPECT_THAT(errors, ElementsAre(c.error)) << c.binding;
    }
    // The last binding's 4.0 became the whole number its operation takes.
    Journal::Clear();
    PlayButton().Click();
    EXPECT_THAT(Journal::Lines(), ElementsAre("x.SetCount 4", "y.SetCount 4"));
}

TEST_F(ButtonTest, MalformedBindingsFailTheLoadNamingTheField) {
    // In order: no operation, a reference to an unknown id, an unknown key, an array as argument,
    // and an object where a list of bindings is expected.
    const char* bindings[] = {
        R"([{ "target": "@door" }])",
        R"([{ "target": "@nowhere", "operation": "Open" }])",
        R"([{ "target": "@door", "operation": "Open", "delay": 1 }])",
        R"([{ "target": "@door", "operation": "Open", "argument": [1] }])",
        R"({ "target": "@door", "operation": "Open" })",
    };
    for (const char* b : bindings) {
        try {
            LoadScene(b);
            // Reached only if the load did not throw. ADD_FAILURE records the miss and lets the
            // remaining cases run.
            ADD_FAILURE() << "loaded " << b;
        } catch (const SceneLoadError& e) {
            // The message must lead to the place: the file, the id of the object and the field.
            EXPECT_THAT(e.what(), HasSubstr("buttons.json")) << b;
            EXPECT_THAT(e.what(), HasSubstr("play")) << b;
            EXPECT_THAT(e.what(), HasSubstr("onClick")) << b;
        }
    }
}

TEST_F(ButtonTest, NothingHappensWhileNotInteractableOrInactive) {
    LoadScene(R"([{ "target": "@door", "operation": "Open" }])");
    Button& button = PlayButton();
    int raised = 0;
    button.onClick.Add([&raised] { ++raised; });

    // Each block is lifted before the next is applied, so each must stop the click by itself.
    // Click() from code is refused as well as a tap.
    button.interactable = false;
    Tap({270, 480});
    button.Click();
    button.interactable = true;
    button.GetGameObject().SetActive(false);
    button.Click();
    button.GetGameObject().SetActive(true);
    button.SetEnabled(false);
    Tap({270, 480});
    EXPECT_THAT(Journal::Lines(), IsEmpty());
    EXPECT_EQ(raised, 0);

    // Shows that the earlier silence came from the blocks: the same button now calls its binding
    // and its listener once each.
    button.SetEnabled(true);
    button.Click();
    EXPECT_THAT(Journal::Lines(), ElementsAre("x.Open", "y.Open"));
    EXPECT_EQ(raised, 1);
}

TEST_F(ButtonTest, BindingsAddedFromCodeAreCheckedAtOnce) {
    LoadScene("[]");
    // Roots are in file order and the Play button is a child of the canvas, so the door is the
    // second root.
    GameObject& door = *engine.ActiveScene().Roots()[1];
    const LogCapture log;
    PlayButton().AddBinding(door, "Close");
    PlayButton().AddBinding(door, "Say", std::string("bye"));
    // Checked before the click, so the error must come from AddBinding itself.
    EXPECT_TRUE(log.Contains(
        R"(Button "Play": no behaviour on "Door" has the operation "Close" (on-click binding 0))"));
    PlayButton().Click();
    // The faulty first binding is passed over and does not keep the second from running.
    EXPECT_THAT(Journal::Lines(), ElementsAre("x.Say bye", "y.Say bye"));
}

}  // namespace
}  // namespace bw::test
