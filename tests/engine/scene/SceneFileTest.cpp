/*
 * Reads scenes from JSON text and runs them in an engine, with the texts held in a map instead of
 * on disk. One good scene is checked object by object after loading, and broken texts must each
 * give one exact error message. The component types note their lifecycle calls in a journal, which
 * the tests empty and compare to learn what ran and in which order. A last test puts JSON values
 * of different kinds into each place of the good scene and cuts a text short. Types must be
 * registered before any text is parsed, which the fixture's SetUp sees to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <utility>

#include "engine/object/Engine.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/SceneTestTypes.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "engine/time/ManualClock.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;

// Scenes from texts held in memory, named by their key.
class TextScenes : public SceneSource {
public:
    // std::less<> lets find take the string_view given to Prepare directly, without building a
    // std::string first.
    std::map<std::string, std::string, std::less<>> texts;
    TemplateLibrary templates;

    // Looks up and parses afresh on each call, so a text added or changed later is picked up. The
    // key plus ".json" becomes the file name that error messages begin with and that the scene
    // returns as its path: "yard" gives "yard.json".
    std::shared_ptr<const PreparedScene> Prepare(std::string_view name) override {
        auto it = texts.find(name);
        // An unknown name throws the same type as a malformed text, so a caller has one kind of
        // load failure to catch.
        if (it == texts.end()) throw SceneLoadError("unknown scene \"" + std::string(name) + "\"");
        return SceneFile::Parse(it->second, it->first + ".json", templates);
    }
    // Texts are found by key alone, so a request by build index is refused whatever the number.
    std::shared_ptr<const PreparedScene> Prepare(int) override {
        throw SceneLoadError("no build indices here");
    }
};

// The parent of "lamp" comes after it in the file; "hidden" starts inactive with a child.
const char* const kYard = R"({
  "name": "yard", "buildIndex": 2,
  "navigation": { "agentRadius": 0.5, "agentHeight": 2 },
  "objects": [
    { "id": "lamp", "parent": "@post", "position": [0, 2, 0],
      "components": [ { "type": "TestProbe", "count": 1, "target": "@post" } ] },
    { "id": "post", "name": "Post", "tag": "Prop", "layer": 10,
      "position": [4, 0, 6], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "components": [ { "type": "TestProbe", "count": 2, "peer": "@lamp:TestProbe" },
                      { "type": "TestDoor", "opener": "@post:TestSwitch", "openTime": 0.25 },
                      { "type": "TestLever", "pull": 0.5, "on": true } ] },
    { "id": "sign", "parent": "@post",
      "components": [ { "type": "TestProbe", "count": 3, "targets": ["@lamp", null, "@post"] } ] },
    { "id": "hidden", "active": false, "components": [ { "type": "TestProbe", "count": 4 } ] },
    { "id": "hiddenChild", "parent": "@hidden", "components": [ { "type": "TestProbe", "count": 5 } ] },
    { "id": "resting", "components": [ { "type": "TestProbe", "count": 6, "enabled": false } ] }
  ]
})";

// googletest makes a new fixture for each test, so the engine, the texts and the clock start
// fresh. The component registry and the journal are reached through static functions and are not
// part of it.
class SceneFileTest : public ::testing::Test {
protected:
    // Registration comes first because parsing kYard looks up names such as "TestProbe". The
    // source is kept here as well as handed to the engine, so that a test can add a text and then
    // load it by name.
    void SetUp() override {
        RegisterSceneTestTypes();
        source = std::make_shared<TextScenes>();
        source->texts["yard"] = kYard;
        engine.SetSceneSource(source);
    }

    // Searches by name, not by the id in the file: the object with id "post" is found as "Post",
    // while "lamp" gives no name and goes by its id. Inactive objects are found too, and if two
    // share a name the first in scene order is returned.
    GameObject& Object(std::string_view name) {
        for (const auto& o : engine.ActiveScene().Objects())
            if (o->Name() == name) return *o;
        // The function returns a reference and so cannot answer "none"; the exception ends the
        // test with the missing name in its message.
        throw std::runtime_error("no object " + std::string(name));
    }
    // Taking the journal also empties it, so each call returns only what was noted since the
    // previous one.
    std::vector<std::string> Take() { return Journal::Take(); }

    std::shared_ptr<TextScenes> source;
    Engine engine;
    ManualClock clock;
};

// Follows one load from end to end: scene data, order, hierarchy, poses, references, then activity
// and lifecycle. In kYard the lamp names @post as parent and target before that object is defined,
// so this passes only if references are resolved against the whole file and not just the part
// already read.
TEST_F(SceneFileTest, BuildsObjectsInFileOrderWithFieldsSetBeforeAwake) {
    engine.LoadScene("yard");
    // The frame has to be finished before the new scene is looked at through ActiveScene.
    engine.FinishFrame();

    const Scene& scene = engine.ActiveScene();
    EXPECT_EQ(scene.Name(), "yard");
    EXPECT_EQ(scene.BuildIndex(), 2);
    EXPECT_EQ(scene.Path(), "yard.json");
    EXPECT_FLOAT_EQ(scene.Navigation().agentRadius, 0.5f);
    EXPECT_FLOAT_EQ(scene.Navigation().agentHeight, 2.0f);

    // The object list is flat, with children beside roots. Collecting the names lets one matcher
    // check content, order and number together.
    std::vector<std::string> names;
    for (const auto& o : scene.Objects()) names.push_back(o->Name());
    EXPECT_THAT(names, ElementsAre("lamp", "Post", "sign", "hidden", "hiddenChild", "resting"));
    // Awake in file order, each seeing its fields and references; inactive objects stay asleep, and
    // a disabled behaviour still wakes.
    EXPECT_THAT(Take(), ElementsAre("lamp.Awake count=1 target=Post", "Post.Awake count=2 peer=lamp",
                                    "sign.Awake count=3", "resting.Awake count=6"));

    GameObject& post = Object("Post");
    EXPECT_EQ(post.Tag(), "Prop");
    EXPECT_EQ(post.Layer(), 10);
    // Of six objects, lamp and sign hang under Post and hiddenChild under hidden, which leaves
    // Post, hidden and resting as roots. ASSERT ends the test on a wrong size, because indexing a
    // shorter list below would be out of bounds.
    ASSERT_EQ(scene.Roots().size(), 3u);
    EXPECT_EQ(scene.Roots()[0], &post);
    // Children keep file order as well: lamp is the first entry of the file and sign the third.
    ASSERT_EQ(post.GetTransform().ChildCount(), 2u);
    EXPECT_EQ(post.GetTransform().GetChild(0).GetGameObject().Name(), "lamp");
    EXPECT_EQ(post.GetTransform().GetChild(1).GetGameObject().Name(), "sign");

    // Local pose under the parent: scaled by 2, so the lamp stands 4 m above the post.
    const glm::vec3 lampAt = Object("lamp").GetTransform().Position();
    // The turn about y leaves the lamp's local [0, 2, 0] unchanged, so its world y is 0 + 2 * 2 =
    // 4, while x and z are the post's own 4 and 6.
    EXPECT_NEAR(lampAt.x, 4, 1e-5);
    EXPECT_NEAR(lampAt.y, 4, 1e-5);
    EXPECT_NEAR(lampAt.z, 6, 1e-5);
    // A rotation of 90 degrees about y takes forward from +z to +x. The tolerance absorbs float
    // rounding in the rotation.
    const glm::vec3 facing = post.GetTransform().Forward();
    EXPECT_NEAR(facing.x, 1, 1e-5);
    EXPECT_NEAR(facing.z, 0, 1e-5);

    auto* door = post.GetComponent<Door>();
    ASSERT_NE(door, nullptr);
    // The field's default is 1, so 0.25 shows that the value came from the file.
    EXPECT_FLOAT_EQ(door->openTime, 0.25f);
    // "@post:TestSwitch" finds the Lever, a Switch.
    EXPECT_EQ(door->opener.Get(), post.GetComponent<Lever>());
    // The member is declared in Switch but set through the TestLever registration, so this covers
    // an inherited field.
    EXPECT_TRUE(post.GetComponent<Lever>()->on);
    // A null in an array of references keeps its slot as an empty Ref. The list has three entries,
    // and "@post" stays at index 2 instead of moving up to 1.
    const auto& targets = Object("sign").GetComponent<Probe>()->targets;
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0].Get(), &Object("lamp"));
    EXPECT_EQ(targets[1].Get(), nullptr);
    EXPECT_EQ(targets[2].Get(), &post);

    // There are three ways of being off here. The object hidden has its own flag cleared;
    // hiddenChild has its flag set but is off through its parent; resting is an active object
    // whose behaviour alone is disabled.
    EXPECT_FALSE(Object("hidden").ActiveSelf());
    EXPECT_TRUE(Object("hiddenChild").ActiveSelf());
    EXPECT_FALSE(Object("hiddenChild").ActiveInHierarchy());
    EXPECT_FALSE(Object("resting").GetComponent<Probe>()->Enabled());

    // The first tick runs Start, in the order of the Awake calls. The probe on resting is missing
    // because a disabled behaviour wakes but does not start, and the two hidden objects have not
    // woken yet.
    engine.Tick(clock);
    EXPECT_THAT(Take(), ElementsAre("lamp.Start", "Post.Start", "sign.Start"));
    // Activation wakes the object and its child within the call, parent first; no tick is needed
    // before the notes appear.
    Object("hidden").SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("hidden.Awake count=4", "hiddenChild.Awake count=5"));
}

// Loading is all or nothing: a bad text throws out of LoadScene itself, and the scene that was
// running keeps its objects and their state.
TEST_F(SceneFileTest, FailedLoadLeavesTheRunningSceneAsItWas) {
    engine.LoadScene("yard");
    engine.FinishFrame();
    engine.Tick(clock);
    // Drops the yard's own Awake and Start notes, so the check for an empty journal at the end
    // speaks only of the failed load.
    Take();
    const std::size_t before = engine.ActiveScene().Objects().size();

    // The error is in the last object: everything before it is fine and must not be built either.
    source->texts["broken"] = R"({ "name": "broken", "objects": [
        { "id": "a", "components": [ { "type": "TestProbe", "count": 1 } ] },
        { "id": "b", "components": [ { "type": "TestProbe", "count": "many" } ] } ] })";
    // A try block is used instead of EXPECT_THROW because the message matters too: it has to name
    // the file, the object and the field.
    try {
        engine.LoadScene("broken");
        FAIL() << "the load should have failed";
    } catch (const SceneLoadError& e) {
        // EXPECT_STREQ compares characters, whereas EXPECT_EQ on two C strings would compare their
        // addresses.
        EXPECT_STREQ(e.what(),
                     "broken.json: object \"b\", field \"count\": expected an integer, got a string");
    }
    // A request left pending could still replace the scene during the tick that follows, so this
    // is checked first.
    EXPECT_FALSE(engine.SceneLoadPending());
    engine.Tick(clock);
    EXPECT_EQ(engine.ActiveScene().Name(), "yard");
    EXPECT_EQ(engine.ActiveScene().Objects().size(), before);
    EXPECT_TRUE(Object("lamp").GetComponent<Probe>()->IsStarted());
    EXPECT_TRUE(Take().empty());  // nothing was woken or destroyed
}

// One row of the table below. The label only identifies the row when a check fails; the message is
// the complete text expected from the exception, not a part of it.
struct BadScene {
    const char* what;
    std::string text;
    std::string message;
};

// An object list wrapped into a scene named "bad".
std::string WithObjects(const std::string& objects) {
    // The argument is inserted as it stands, so the caller writes the commas between objects and
    // can also pass things that are not objects, as the deep nesting row does.
    return R"({ "name": "bad", "objects": [)" + objects + "] }";
}

// Objects o0 <- o1 <- ... each the parent of the next, in file order or bottom first.
std::string Chain(int count, bool bottomFirst = false) {
    std::vector<std::string> items;
    // Chain(3) gives o0 without a parent, o1 under @o0 and o2 under @o1, so object oN is N + 1
    // levels deep. Chain(257) therefore ends with o256 at level 257, one more than the limit of
    // 256.
    for (int i = 0; i < count; ++i)
        items.push_back(i == 0 ? R"({ "id": "o0" })"
                               : R"({ "id": "o)" + std::to_string(i) + R"(", "parent": "@o)" +
                                     std::to_string(i - 1) + R"(" })");
    // Reversed, each child comes before its parent. Chain(300, true) starts with o299, the deepest
    // object, and that is the one the error names.
    if (bottomFirst) std::reverse(items.begin(), items.end());
    std::string out;
    // The separator is added only once there is something before it, since a leading comma would
    // make the JSON itself invalid and hide the error being tested.
    for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

std::vector<BadScene> BadScenes() {
    // Some rows sit right at a limit: layer 32 is the first above 31, and an agent height of 0 is
    // the first value that is not positive. In "cycle above a good object", c hangs from the loop
    // of a and b without being in it, so the error names a, although c comes first in the file.
    return {
        {"syntax", R"({ "name": "bad",
  "objects": [ } ])",
         "bad.json: malformed JSON at line 2, column 16: syntax error while parsing value - unexpected '}'; "
         "expected '[', '{', or a literal"},
        {"empty text", "",
         "bad.json: malformed JSON at line 1, column 1: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
        {"number overflow", R"({ "name": "bad", "buildIndex": 1e999 })",
         "bad.json: malformed JSON: number overflow parsing '1e999'"},
        {"key twice", R"({ "name": "bad", "name": "worse" })",
         "bad.json: the key \"name\" appears twice in one object"},
        {"array at the top", "[1, 2]", "bad.json: expected a JSON object at the top, got an array"},
        {"unknown top-level key", R"({ "name": "bad", "objets": [] })",
         "bad.json: unknown key \"objets\" (the keys are name, buildIndex, navigation, objects)"},
        {"no name", R"({ "objects": [] })", "bad.json: missing key \"name\""},
        {"negative build index", R"({ "name": "bad", "buildIndex": -1 })",
         "bad.json: field \"buildIndex\": expected an integer 0 or more, got -1"},
        {"navigation not an object", R"({ "name": "bad", "navigation": [0.3] })",
         "bad.json: field \"navigation\": expected an object, got an array"},
        {"navigation key", R"({ "name": "bad", "navigation": { "agentRadius": 0.3, "stepHeight": 1 } })",
         "bad.json: field \"navigation\": unknown key \"stepHeight\" (the keys are agentRadius, "
         "agentHeight)"},
        {"navigation value", R"({ "name": "bad", "navigation": { "agentHeight": 0 } })",
         "bad.json: field \"navigation\", field \"agentHeight\": expected a positive number up to 20, got 0"},
        // Recast would allocate petabytes for such an agent.
        {"agent too large", R"({ "name": "bad", "navigation": { "agentRadius": 1000000 } })",
         "bad.json: field \"navigation\", field \"agentRadius\": expected a positive number up to 5, got "
         "1000000"},
        {"objects not an array", R"({ "name": "bad", "objects": { "id": "a" } })",
         "bad.json: field \"objects\": expected an array, got an object"},
        {"deep nesting", WithObjects(std::string(100000, '[') + std::string(100000, ']')),
         "bad.json: malformed JSON: nested more than 64 levels deep"},
        {"object not an object", WithObjects(R"({ "id": "a" }, "b")"),
         "bad.json: objects[1]: expected an object, got a string"},
        {"no id", WithObjects(R"({ "name": "a" })"), "bad.json: objects[0]: missing key \"id\""},
        {"id with a colon", WithObjects(R"({ "id": "a:b" })"),
         "bad.json: objects[0], field \"id\": expected a non-empty string without ':', got \"a:b\""},
        {"duplicate id", WithObjects(R"({ "id": "a" }, { "id": "b" }, { "id": "a" })"),
         "bad.json: object \"a\", field \"id\": the id is used twice (first by objects[0])"},
        {"unknown object key", WithObjects(R"({ "id": "a", "colour": 1 })"),
         "bad.json: object \"a\", field \"colour\": unknown key (objects have id, name, tag, layer, "
         "position, "
         "rotation, scale, parent, active, components, template, overrides)"},
        {"layer too high", WithObjects(R"({ "id": "a", "layer": 32 })"),
         "bad.json: object \"a\", field \"layer\": expected an integer 0..31, got 32"},
        {"layer a string", WithObjects(R"({ "id": "a", "layer": "walls" })"),
         "bad.json: object \"a\", field \"layer\": expected an integer 0..31, got \"walls\""},
        {"short position", WithObjects(R"({ "id": "a", "position": [1, 2] })"),
         "bad.json: object \"a\", field \"position\": expected an array of 3 numbers, got an array of 2 "
         "items"},
        {"active not a boolean", WithObjects(R"({ "id": "a", "active": 1 })"),
         "bad.json: object \"a\", field \"active\": expected a boolean, got a number"},
        {"dangling parent", WithObjects(R"({ "id": "a", "parent": "@nobody" })"),
         "bad.json: object \"a\", field \"parent\": no object with id \"nobody\" in this file"},
        {"parent cycle",
         WithObjects(R"({ "id": "root" }, { "id": "a", "parent": "@b" }, { "id": "b", "parent": "@a" })"),
         "bad.json: object \"a\", field \"parent\": the parents form a cycle: a -> b -> a"},
        {"own parent", WithObjects(R"({ "id": "a", "parent": "@a" })"),
         "bad.json: object \"a\", field \"parent\": the parents form a cycle: a -> a"},
        {"cycle above a good object",
         WithObjects(
             R"({ "id": "c", "parent": "@a" }, { "id": "a", "parent": "@b" }, { "id": "b", "parent": "@a" })"),
         "bad.json: object \"a\", field \"parent\": the parents form a cycle: a -> b -> a"},
        {"parent chain too deep", WithObjects(Chain(257)),
         "bad.json: object \"o256\", field \"parent\": the object is 257 levels deep; at most 256 are "
         "allowed"},
        {"chain listed from the bottom", WithObjects(Chain(300, true)),
         "bad.json: object \"o299\", field \"parent\": the object is 300 levels deep; at most 256 are "
         "allowed"},
        {"components not an array", WithObjects(R"({ "id": "a", "components": { "type": "TestProbe" } })"),
         "bad.json: object \"a\", field \"components\": expected an array, got an object"},
        {"component not an object", WithObjects(R"({ "id": "a", "components": [ "TestProbe" ] })"),
         "bad.json: object \"a\", field \"components\": item 0: expected an object, got a string"},
        {"component without type", WithObjects(R"({ "id": "a", "components": [ { "count": 1 } ] })"),
         "bad.json: object \"a\", field \"components\": item 0: missing key \"type\""},
        {"unknown component type", WithObjects(R"({ "id": "a", "components": [ { "type": "Nope" } ] })"),
         "bad.json: object \"a\", field \"type\": unknown component type \"Nope\""},
        {"unknown field",
         WithObjects(R"({ "id": "a", "components": [ { "type": "TestProbe", "cuont": 1 } ] })"),
         "bad.json: object \"a\", field \"cuont\": TestProbe has no field \"cuont\""},
        {"wrong value type",
         WithObjects(R"({ "id": "a", "components": [ { "type": "TestProbe", "speed": "fast" } ] })"),
         "bad.json: object \"a\", field \"speed\": expected a number, got a string"},
        {"dangling reference",
         WithObjects(R"({ "id": "a", "components": [ { "type": "TestProbe", "target": "@ghost" } ] })"),
         "bad.json: object \"a\", field \"target\": no object with id \"ghost\" in this file"},
        {"reference of the wrong component type", WithObjects(R"(
            { "id": "d", "components": [ { "type": "TestDoor", "opener": "@d:TestDoor" } ] })"),
         "bad.json: object \"d\", field \"opener\": TestDoor is not a TestSwitch"},
        {"reference to a missing component", WithObjects(R"(
            { "id": "d", "components": [ { "type": "TestDoor", "opener": "@s:TestLever" } ] },
            { "id": "s", "components": [ { "type": "TestSwitch" } ] })"),
         "bad.json: object \"d\", field \"opener\": object \"s\" has no component TestLever"},
        {"component reference without a type", WithObjects(R"(
            { "id": "d", "components": [ { "type": "TestDoor", "opener": "@d" } ] })"),
         "bad.json: object \"d\", field \"opener\": expected a component reference \"@id:Type\" or null, got "
         "\"@d\""},
        {"enabled not a boolean",
         WithObjects(R"({ "id": "a", "components": [ { "type": "TestProbe", "enabled": 0 } ] })"),
         "bad.json: object \"a\", field \"enabled\": expected a boolean, got a number"},
        {"missing template", WithObjects(R"({ "id": "a", "template": "#nowhere" })"),
         "bad.json: object \"a\", field \"template\": no template \"nowhere\""},
        {"template not a reference", WithObjects(R"({ "id": "a", "template": "nowhere" })"),
         "bad.json: object \"a\", field \"template\": expected a template reference \"#name\", got "
         "\"nowhere\""},
        {"template outside the folder", WithObjects(R"({ "id": "a", "template": "#../secret" })"),
         "bad.json: object \"a\", field \"template\": \"../secret\" is not a template name"},
    };
}

// Runs the whole table and compares complete messages, so any change of wording in the reader has
// to be repeated in the table.
TEST_F(SceneFileTest, EveryBadSceneFailsWithOneMessageNamingFileObjectAndField) {
    TemplateLibrary templates;
    for (const BadScene& bad : BadScenes()) {
        // Catching only SceneLoadError tests the type as well: any other exception leaves the loop
        // and fails the test.
        try {
            SceneFile::Parse(bad.text, "bad.json", templates);
            // ADD_FAILURE records the problem and goes on, so one run reports all the rows that
            // are wrong.
            ADD_FAILURE() << bad.what << ": loaded";
        } catch (const SceneLoadError& e) {
            // The message is a std::string, so this compares text even though what() returns a
            // pointer.
            EXPECT_EQ(e.what(), bad.message) << bad.what;
        }
    }
}

// Whatever shape of JSON stands where: a SceneLoadError or a good scene, never another failure.
TEST_F(SceneFileTest, ValuesOfEveryJsonKindAnywhereNeverCrashTheReader) {
    using Json = nlohmann::ordered_json;
    // ordered_json keeps the keys in file order when the tree is dumped again; the plain json type
    // would sort them.
    const Json yard = Json::parse(kYard);
    // One sample for each kind: null, boolean, number, string, array and object. The string looks
    // like a reference, so it resolves in some places and is merely text in others.
    const std::vector<Json> kinds = {
        nullptr, true, -7, "@post", Json::array({1, 2, 3}), Json::object({{"id", "x"}})};
    std::vector<Json::json_pointer> places;
    // A lambda cannot call itself by name, so it receives itself as an argument, and the explicit
    // void return type is what allows the call inside its own body. Each node is recorded before
    // its children.
    auto collect = [&](auto& self, const Json& node, const Json::json_pointer& at) -> void {
        places.push_back(at);
        if (node.is_object())
            for (const auto& [key, value] : node.items()) self(self, value, at / key);
        if (node.is_array())
            for (std::size_t i = 0; i < node.size(); ++i) self(self, node[i], at / i);
    };
    // Starting from the empty pointer makes the whole document one of the places, so the top level
    // is replaced too. kYard has 81 places, which with six kinds makes 486 parses.
    collect(collect, yard, Json::json_pointer());

    TemplateLibrary templates;
    int loaded = 0;
    for (const auto& place : places) {
        for (const Json& kind : kinds) {
            // Each replacement starts from a fresh copy, so that every text differs from the good
            // scene in one place only.
            Json mutated = yard;
            mutated[place] = kind;
            try {
                SceneFile::Parse(mutated.dump(), "fuzz.json", templates);
                ++loaded;
            } catch (const SceneLoadError& e) {
                // rfind with position 0 can match only at the start, which makes this a test for
                // the prefix. The rest of the message is left open because it depends on the place
                // and the kind.
                EXPECT_EQ(std::string(e.what()).rfind("fuzz.json: ", 0), 0u) << e.what();
            }
        }
    }
    // Without this the loop would also pass if the reader refused everything.
    EXPECT_GT(loaded, 0);  // some replacements are fine ("@post" as a tag)

    // Every proper prefix of a good file is broken JSON.
    const std::string text =
        R"({"name":"cut","objects":[{"id":"a","position":[1,2.5,3],"components":[{"type":"TestProbe","target":"@a"}]}]})";
    // Shows first that the complete text loads; otherwise the failures below could have some cause
    // other than the cut.
    ASSERT_NO_THROW(SceneFile::Parse(text, "cut.json", templates));
    // n is the number of characters kept, so the first round parses an empty text. It is also
    // printed on failure, to show where the cut was.
    for (std::size_t n = 0; n + 1 < text.size(); ++n)
        EXPECT_THROW(SceneFile::Parse(text.substr(0, n), "cut.json", templates), SceneLoadError) << n;
}

}  // namespace
}  // namespace bw::test
