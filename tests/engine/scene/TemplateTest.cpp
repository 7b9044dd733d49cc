/*
 * Copies groups of objects described in JSON into a running engine, both directly and through
 * scenes and other templates that place them. A library fetches each text by name through a
 * callback, which here reads a map, and the tests then instantiate the result or parse a scene
 * that uses it. Names, poses, references and journal notes show that each copy refers to its own
 * objects and that overrides are in place before it wakes. The remaining tests feed in broken
 * overrides and templates and compare the complete error messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/object/Engine.hpp"
#include "engine/object/Euler.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/SceneTestTypes.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "engine/time/ManualClock.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;

// A guard with a speech bubble; each points at the other.
const char* const kGuard = R"({ "name": "guard", "objects": [
  { "id": "bubble", "name": "Bubble", "parent": "@guard", "position": [0, 2, 0],
    "components": [ { "type": "TestProbe", "count": 2, "target": "@guard" } ] },
  { "id": "guard", "name": "Guard", "tag": "Enemy", "layer": 9, "position": [1, 0, 0],
    "components": [ { "type": "TestProbe", "count": 1, "target": "@bubble", "peer": "@bubble:TestProbe",
                      "spawn": "#coin" } ] } ] })";

// The guard and the post name this template only in a spawn field. That is a reference and not a
// placement, so building either of them creates no coin.
const char* const kCoin = R"({ "name": "coin", "objects": [
  { "id": "coin", "name": "Coin", "components": [ { "type": "TestProbe", "count": 9 } ] } ] })";

// A post that places a guard on top, renamed and lifted, and spawns coins.
const char* const kPost = R"({ "name": "post", "objects": [
  { "id": "post", "name": "Post", "components": [ { "type": "TestProbe", "target": "@watch", "spawn": "#coin" } ] },
  { "id": "watch", "template": "#guard", "parent": "@post", "name": "Watchman", "position": [0, 3, 0],
    "active": true } ] })";

// Each test gets its own library and engine, so templates read in one test are not carried over to
// the next.
class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSceneTestTypes();
        texts = {{"guard", kGuard}, {"coin", kCoin}, {"post", kPost}};
        // The callback reads the map each time it is called, not a copy made here, so it sees the
        // texts as they are at that moment.
        library = std::make_unique<TemplateLibrary>([this](const std::string& name) {
            // The path is filled in even when the text is not found, so that an error can name the
            // file that was looked for. A text left at nullopt means that there is no such
            // template.
            TemplateLibrary::Source source{"templates/" + name + ".json", std::nullopt};
            if (auto it = texts.find(name); it != texts.end()) source.text = it->second;
            return source;
        });
    }
    std::vector<std::string> Take() { return Journal::Take(); }

    // Rounds to four decimals so that vectors can be compared exactly after a rotation: 9.99999
    // becomes 99999.9, then 100000, then 10.
    static glm::vec3 Near(const glm::vec3& v) { return glm::round(v * 1e4f) / 1e4f; }

    std::map<std::string, std::string> texts;
    // Declared after the map that its callback reads, and therefore destroyed before it.
    std::unique_ptr<TemplateLibrary> library;
    Engine engine;
    ManualClock clock;
};

// Makes two copies of one template and checks that neither refers into the other.
TEST_F(TemplateTest, InstancesAreAwakeAtOnceAndReferToTheirOwnCopies) {
    const TemplateRef guard = library->Require("guard");
    // The pose given here replaces the one in the file, so the guard stands at (10, 0, 0) and its
    // own [1, 0, 0] plays no part.
    GameObject& a = guard->Instantiate(engine, glm::vec3(10, 0, 0), EulerToQuat({0, 90, 0}));
    // The notes are there with no frame or tick in between, because waking happens inside
    // Instantiate. Bubble comes first in the file and still sees Guard, so references are set
    // before the first Awake.
    EXPECT_THAT(Take(), ElementsAre("Bubble.Awake count=2 target=Guard",
                                    "Guard.Awake count=1 target=Bubble peer=Bubble"));
    GameObject& b = guard->Instantiate(engine, glm::vec3(-5, 0, 0), glm::quat(1, 0, 0, 0));
    // Drops the second copy's Awake notes, leaving only Start calls for the last check.
    Take();

    EXPECT_EQ(a.Name(), "Guard");
    EXPECT_EQ(a.Tag(), "Enemy");
    EXPECT_EQ(a.Layer(), 9);
    EXPECT_EQ(Near(a.GetTransform().Position()), glm::vec3(10, 0, 0));
    EXPECT_EQ(Near(a.GetTransform().Forward()), glm::vec3(1, 0, 0));
    ASSERT_EQ(a.GetTransform().ChildCount(), 1u);
    GameObject& bubbleA = a.GetTransform().GetChild(0).GetGameObject();
    GameObject& bubbleB = b.GetTransform().GetChild(0).GetGameObject();
    // The bubble keeps its local [0, 2, 0] under the moved root, and the turn about y does not
    // change it: (10, 0, 0) + (0, 2, 0).
    EXPECT_EQ(Near(bubbleA.GetTransform().Position()), glm::vec3(10, 2, 0));

    const Probe& probeA = *a.GetComponent<Probe>();
    const Probe& probeB = *b.GetComponent<Probe>();
    // Comparing addresses is what matters here, since both copies have equal names and a mix-up
    // would not show in the notes.
    EXPECT_EQ(probeA.target.Get(), &bubbleA);
    EXPECT_EQ(probeA.peer.Get(), bubbleA.GetComponent<Probe>());
    EXPECT_EQ(probeB.target.Get(), &bubbleB);
    EXPECT_EQ(probeB.peer.Get(), bubbleB.GetComponent<Probe>());
    EXPECT_EQ(bubbleB.GetComponent<Probe>()->target.Get(), &b);
    // A template reference is not copied with the objects: it equals what the library returns for
    // the same name.
    EXPECT_EQ(probeA.spawn, library->Require("coin"));

    // The copies start in the order they were made, and within each copy in file order.
    engine.Tick(clock);
    EXPECT_THAT(Take(), ElementsAre("Bubble.Start", "Guard.Start", "Bubble.Start", "Guard.Start"));
}

TEST_F(TemplateTest, UnderAParentTheRootKeepsItsLocalPoseAndGoesLast) {
    GameObject& holder = engine.CreateGameObject("holder");
    holder.GetTransform().SetLocalPosition({0, 0, 5});
    // Takes sibling index 0, so that the guard added next has to come out at index 1.
    engine.CreateGameObject("first", &holder.GetTransform());

    // No pose is passed, so the file's [1, 0, 0] is kept as a local position. With the holder at
    // (0, 0, 5) that gives (1, 0, 5) in the world.
    GameObject& guard = library->Require("guard")->Instantiate(engine, &holder.GetTransform());
    EXPECT_EQ(guard.GetTransform().Parent(), &holder.GetTransform());
    EXPECT_EQ(guard.GetTransform().SiblingIndex(), 1u);
    EXPECT_EQ(Near(guard.GetTransform().Position()), glm::vec3(1, 0, 5));

    // With a world pose, under a parent: the pose is the world one.
    GameObject& placed = library->Require("guard")->Instantiate(
        engine, glm::vec3(3, 0, 3), glm::quat(1, 0, 0, 0), &holder.GetTransform());
    EXPECT_EQ(placed.GetTransform().Parent(), &holder.GetTransform());
    EXPECT_EQ(Near(placed.GetTransform().Position()), glm::vec3(3, 0, 3));
    // The local position is worked back from the world one: 3 - 5 = -2 along z.
    EXPECT_EQ(Near(placed.GetTransform().LocalPosition()), glm::vec3(3, 0, -2));
}

// A placing entry can change settings of the template's root, such as name and position, and keeps
// those it does not mention. This is checked first for a template inside a template, then for a
// template inside a scene.
TEST_F(TemplateTest, TemplatesPlaceOtherTemplatesWithTheirSettingsOverridden) {
    GameObject& post = library->Require("post")->Instantiate(engine, nullptr);
    // The post's file lists two objects, but three wake, because the placed guard brings its
    // bubble. All the notes already say Watchman, so the new name was set before any Awake ran.
    EXPECT_THAT(Take(),
                ElementsAre("Post.Awake count=0 target=Watchman", "Bubble.Awake count=2 target=Watchman",
                            "Watchman.Awake count=1 target=Bubble peer=Bubble"));
    ASSERT_EQ(post.GetTransform().ChildCount(), 1u);
    GameObject& watch = post.GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(watch.Name(), "Watchman");
    EXPECT_EQ(watch.Tag(), "Enemy");  // not overridden: the template root's own
    // The position from the placing entry replaces the guard's own [1, 0, 0]; the two are not
    // added.
    EXPECT_EQ(Near(watch.GetTransform().LocalPosition()), glm::vec3(0, 3, 0));
    // The id "watch" belongs to the placing entry, and a reference to it leads to the root of the
    // copy.
    EXPECT_EQ(post.GetComponent<Probe>()->target.Get(), &watch);
    GameObject& bubble = watch.GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(watch.GetComponent<Probe>()->target.Get(), &bubble);

    // In a scene: ids name the instance root, whose components come from the template.
    const auto scene = SceneFile::Parse(R"({ "name": "s", "objects": [
        { "id": "g", "template": "#guard", "position": [2, 0, 2] },
        { "id": "fan", "components": [ { "type": "TestProbe", "peer": "@g:TestProbe", "target": "@g" } ] } ] })",
                                        "s.json", *library);
    // A parsed scene can be passed directly, so this engine needs no scene source.
    engine.LoadScene(scene);
    engine.FinishFrame();
    const auto& objects = engine.ActiveScene().Objects();
    ASSERT_EQ(objects.size(), 3u);  // guard, its bubble, fan
    // The guard's file lists Bubble before Guard and the copy keeps that order, so the root is at
    // index 1 and not 0.
    GameObject& g = *objects[1];
    EXPECT_EQ(g.Name(), "Guard");
    EXPECT_EQ(Near(g.GetTransform().Position()), glm::vec3(2, 0, 2));
    EXPECT_EQ(objects[2]->GetComponent<Probe>()->peer.Get(), g.GetComponent<Probe>());
}

// An override key is a component type, meaning one on the copy's root, or "path:Type" for an
// object below it. The path leaves out the root, as in "Watchman/Bubble:TestProbe".
TEST_F(TemplateTest, OverridesSetFieldsOfTheCopyBeforeItWakes) {
    // The post places a guard ("Watchman") that has a bubble: paths reach through nested instances,
    // and references in the values name the placing scene's objects.
    const auto scene = SceneFile::Parse(R"({ "name": "s", "objects": [
        { "id": "p", "template": "#post", "overrides": {
            "TestProbe": { "count": 4, "points": [[1, 0, 1], [2, 0, 2]] },
            "Watchman/Bubble:TestProbe": { "count": 5, "target": "@fan", "enabled": false } } },
        { "id": "g", "template": "#guard", "overrides": { "TestProbe": { "peer": "@fan:TestProbe" } } },
        { "id": "fan", "name": "Fan", "components": [ { "type": "TestProbe", "count": 7 } ] } ] })",
                                        "s.json", *library);
    engine.LoadScene(scene);
    engine.FinishFrame();
    // Each copy wakes as a block, in the order of the scene's entries. Fan comes last, yet the
    // first copy's bubble already reports it as target, so overrides may refer to entries further
    // down.
    EXPECT_THAT(Take(), ElementsAre("Post.Awake count=4 target=Watchman", "Bubble.Awake count=5 target=Fan",
                                    "Watchman.Awake count=1 target=Bubble peer=Bubble",
                                    "Bubble.Awake count=2 target=Guard",
                                    "Guard.Awake count=1 target=Bubble peer=Fan", "Fan.Awake count=7"));
    // This is the flat list of all objects. Index 0 is Post because it is the first object of the
    // first copy.
    const auto& roots = engine.ActiveScene().Objects();
    GameObject& post = *roots[0];
    const Probe& postProbe = *post.GetComponent<Probe>();
    EXPECT_THAT(postProbe.points, ElementsAre(glm::vec3(1, 0, 1), glm::vec3(2, 0, 2)));
    EXPECT_EQ(postProbe.spawn, library->Require("coin"));  // fields not named keep the template's value
    // Find uses the same form of path as the override key, starting below the object it is called
    // on.
    const Probe& bubble = *post.GetTransform().Find("Watchman/Bubble")->GetGameObject().GetComponent<Probe>();
    // The enabled flag can be overridden like a field. The bubble is off but still noted its Awake
    // above.
    EXPECT_FALSE(bubble.Enabled());

    // A second copy of the same template is untouched by the first one's overrides.
    GameObject& plain = library->Require("post")->Instantiate(engine, nullptr);
    // These are the values of the template texts, 0 by default for the post and 2 for the bubble,
    // and not the 4 and 5 set in the scene.
    EXPECT_EQ(plain.GetComponent<Probe>()->count, 0);
    EXPECT_EQ(plain.GetTransform().Find("Watchman/Bubble")->GetGameObject().GetComponent<Probe>()->count, 2);
}

TEST_F(TemplateTest, BadOverridesNameTheFileTheObjectAndTheField) {
    // Pairs of an overrides value and the message it must give. A fault in a field's value or name
    // is reported under the key and the field together, such as "TestProbe.count". A key whose
    // object or component cannot be found is reported under "overrides" itself, and a path with an
    // empty step, "Bubble//x", counts as an object that is not there.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({ "TestProbe": { "speeed": 1 } })",
         R"(s.json: object "g", field "TestProbe.speeed": TestProbe has no field "speeed")"},
        {R"({ "TestProbe": { "count": "many" } })",
         R"(s.json: object "g", field "TestProbe.count": expected an integer, got a string)"},
        {R"({ "Bubble:TestProbe": { "target": "@nobody" } })",
         R"(s.json: object "g", field "Bubble:TestProbe.target": no object with id "nobody" in this file)"},
        {R"({ "Hat:TestProbe": { "count": 1 } })",
         R"(s.json: object "g", field "overrides": the copy of "#guard" has no object "Hat" (in "Hat:TestProbe"))"},
        {R"({ "Bubble//x:TestProbe": { "count": 1 } })",
         R"(s.json: object "g", field "overrides": the copy of "#guard" has no object "Bubble//x" (in "Bubble//x:TestProbe"))"},
        {R"({ "TestDoor": { "openTime": 1 } })",
         R"(s.json: object "g", field "overrides": the copy of "#guard"'s root has no component TestDoor)"},
        {R"({ "Bubble:Nothing": { } })",
         R"(s.json: object "g", field "overrides": unknown component type "Nothing" in "Bubble:Nothing")"},
        {R"({ "TestProbe": 3 })",
         R"(s.json: object "g", field "TestProbe": expected an object of field values, got a number)"},
        {R"([])", R"(s.json: object "g", field "overrides": expected an object, got an array)"},
    };
    for (const auto& [overrides, message] : cases) {
        // The value is pasted into the scene as raw JSON, which is how the last row can pass an
        // array where an object belongs.
        const std::string text =
            R"({ "name": "s", "objects": [ { "id": "g", "template": "#guard", "overrides": )" + overrides +
            " } ] }";
        try {
            SceneFile::Parse(text, "s.json", *library);
            ADD_FAILURE() << overrides << ": loaded";
        } catch (const SceneLoadError& e) {
            EXPECT_EQ(e.what(), message) << overrides;
        }
    }
    // Overrides on an entry without a template are refused even when they are empty. Only the
    // exception type is checked here, not the wording.
    EXPECT_THROW(SceneFile::Parse(R"({ "name": "s", "objects": [ { "id": "a", "overrides": {} } ] })",
                                  "s.json", *library),
                 SceneLoadError);
}

// One row of the table below; the label is printed if the row fails.
struct BadTemplate {
    const char* what;
    std::map<std::string, std::string> texts;  // "t" is the one asked for
    std::string message;
};

// Asks for "t" in each row and compares the complete message, then asks again to see that a
// failure is not remembered as a success.
TEST_F(TemplateTest, BadTemplatesFailWithOneMessage) {
    // The message names the file that holds the mistake, which need not be the one asked for: a
    // bad layer in "u" is reported for templates/u.json. Spawn fields are followed like
    // placements, so a template that spawns itself counts as a cycle. An empty components list on
    // an instance is refused just like a filled one.
    const std::vector<BadTemplate> cases = {
        {"two roots",
         {{"t", R"({ "name": "t", "objects": [ { "id": "a" }, { "id": "b" } ] })"}},
         R"(templates/t.json: field "objects": a template has exactly one root object, found 2 ("a", "b"))"},
        {"no objects",
         {{"t", R"({ "name": "t", "objects": [] })"}},
         R"(templates/t.json: field "objects": a template has exactly one root object, found 0)"},
        {"build index",
         {{"t", R"({ "name": "t", "buildIndex": 1, "objects": [ { "id": "a" } ] })"}},
         R"(templates/t.json: unknown key "buildIndex" (the keys are name, objects))"},
        {"name differs from the file",
         {{"t", R"({ "name": "T", "objects": [ { "id": "a" } ] })"}},
         R"(templates/t.json: field "name": "T" does not match the file name "t")"},
        {"reference out of the file",
         {{"t", R"({ "name": "t", "objects": [ { "id": "a", "components": [
                    { "type": "TestProbe", "target": "@guard" } ] } ] })"}},
         R"(templates/t.json: object "a", field "target": no object with id "guard" in this file)"},
        {"placed template broken",
         {{"t", R"({ "name": "t", "objects": [ { "id": "a", "template": "#u" } ] })"},
          {"u", R"({ "name": "u", "objects": [ { "id": "b", "layer": -1 } ] })"}},
         R"(templates/u.json: object "b", field "layer": expected an integer 0..31, got -1)"},
        {"missing template in a field",
         {{"t", R"({ "name": "t", "objects": [ { "id": "a", "components": [
                    { "type": "TestProbe", "spawn": "#ghost" } ] } ] })"}},
         R"(templates/t.json: object "a", field "spawn": no template "ghost" (no templates/ghost.json))"},
        {"placement cycle",
         {{"t", R"({ "name": "t", "objects": [ { "id": "a", "template": "#u" } ] })"},
          {"u", R"({ "name": "u", "objects": [ { "id": "b", "components": [], "parent": null },
                                              { "id": "c", "template": "#t", "parent": "@b" } ] })"}},
         R"(templates/u.json: object "c", field "template": templates include each other: t -> u -> t)"},
        {"spawning itself",
         {{"t", R"({ "name": "t", "objects": [ { "id": "a", "components": [
                    { "type": "TestProbe", "spawn": "#t" } ] } ] })"}},
         R"(templates/t.json: object "a", field "spawn": templates include each other: t -> t)"},
        // Each level of placement is a level of recursion when reading and building.
        {"placed 65 deep",
         [] {
             // Built by a lambda called on the spot, since these texts are too many to write out
             // inside the initializer.
             std::map<std::string, std::string> texts;
             // The template t places n1, n1 places n2, and so on. From t to n63 there are 64
             // templates, so the error falls on n63, which places the 65th. The chain runs on past
             // the limit, and its missing end, n70, is never the error reported.
             for (int i = 0; i < 70; ++i) {
                 // The first one must be called "t", because that is the name the test asks for.
                 // The same string serves as map key and as the name in the text, which have to
                 // agree.
                 const std::string name = i == 0 ? "t" : "n" + std::to_string(i);
                 texts[name] = R"({ "name": ")" + name + R"(", "objects": [ { "id": "a", "template": "#n)" +
                               std::to_string(i + 1) + R"(" } ] })";
             }
             return texts;
         }(),
         R"(templates/n63.json: object "a", field "template": templates placed inside each other more than 64 deep (from t))"},
        // Twice the one below at every level: a few lines that would build two million objects.
        {"doubling placements",
         [] {
             std::map<std::string, std::string> texts;
             texts["t"] = R"({ "name": "t", "objects": [ { "id": "a", "template": "#d0" } ] })";
             // Each level has one root and two copies of the level below. With 1 object in d20,
             // d19 has 1 + 2 * 1 = 3 and d1 has 2^20 - 1 = 1048575. In d0 the root and x together
             // make exactly 1048576, which is still allowed, so the error names y.
             for (int i = 0; i < 20; ++i) {
                 const std::string below = "#d" + std::to_string(i + 1);
                 texts["d" + std::to_string(i)] =
                     R"({ "name": "d)" + std::to_string(i) +
                     R"(", "objects": [ { "id": "r" }, { "id": "x", "parent": "@r", "template": ")" + below +
                     R"(" }, { "id": "y", "parent": "@r", "template": ")" + below + R"(" } ] })";
             }
             // The last level places nothing, so the chain ends properly and the number of objects
             // is the only thing wrong.
             texts["d20"] = R"({ "name": "d20", "objects": [ { "id": "r" } ] })";
             return texts;
         }(),
         R"(templates/d0.json: object "y": building the file would make more than 1048576 objects (placed templates included))"},
        {"components on an instance",
         {{"t", R"({ "name": "t", "objects": [ { "id": "a", "template": "#coin", "components": [] } ] })"},
          {"coin", kCoin}},
         R"(templates/t.json: object "a", field "components": not allowed on a template instance)"},
    };
    for (const BadTemplate& bad : cases) {
        // Replaces the whole map, so no text from an earlier row can answer a lookup in this one.
        texts = bad.texts;
        // A library of its own for each row, so that a template read for one row, such as "u",
        // cannot be reused in another that has a different text under that name.
        TemplateLibrary fresh([&](const std::string& name) {
            TemplateLibrary::Source source{"templates/" + name + ".json", std::nullopt};
            if (auto it = texts.find(name); it != texts.end()) source.text = it->second;
            return source;
        });
        try {
            fresh.Require("t");
            ADD_FAILURE() << bad.what << ": loaded";
        } catch (const SceneLoadError& e) {
            EXPECT_EQ(e.what(), bad.message) << bad.what;
        }
        // A failed template is not kept: asking again fails again rather than giving half a template.
        EXPECT_THROW(fresh.Require("t"), SceneLoadError) << bad.what;
    }
}

}  // namespace
}  // namespace bw::test
