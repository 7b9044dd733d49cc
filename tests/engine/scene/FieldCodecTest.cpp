/*
 * Checks how JSON values become typed component fields, and what is reported when a value does not
 * fit. Both tests are tables run over a one-object scene whose probe component has a single field
 * set. Good values go through parsing, loading and a finished frame and are then read from the
 * live probe. Bad values must already be refused by the parser, before an engine is involved, and
 * the whole message is compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/object/Engine.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/SceneTestTypes.hpp"
#include "engine/scene/TemplateLibrary.hpp"

namespace bw::test {
namespace {

// One object "a" with a probe whose field `field` is `value` (JSON text).
std::string ProbeScene(const std::string& field, const std::string& value) {
    // The value is pasted in as raw JSON, so a string must bring its own quotes. That is what lets
    // the tables pass null, numbers or objects to a field of any type. The object's id is always
    // "a", so "@a" refers back to the object that holds the probe.
    return R"({ "name": "f", "objects": [ { "id": "a", "components": [ { "type": "TestProbe", ")" + field +
           "\": " + value + " } ] } ] }";
}

class FieldCodecTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterSceneTestTypes(); }

    TemplateLibrary templates;
    Engine engine;
};

// One accepted value and the check to run on the probe it was loaded into.
struct GoodValue {
    std::string field;
    std::string value;
    std::function<void(const Probe&)> expect;
};

TEST_F(FieldCodecTest, GoodValuesArriveInTheirMembers) {
    const std::vector<GoodValue> cases = {
        {"flag", "true", [](const Probe& p) { EXPECT_TRUE(p.flag); }},
        {"count", "-2147483648", [](const Probe& p) { EXPECT_EQ(p.count, -2147483647 - 1); }},
        {"count", "3.0", [](const Probe& p) { EXPECT_EQ(p.count, 3); }},
        {"speed", "2", [](const Probe& p) { EXPECT_EQ(p.speed, 2.0f); }},
        {"precise", "0.1", [](const Probe& p) { EXPECT_EQ(p.precise, 0.1); }},
        {"label", R"("h\u00e9 \"x\"")", [](const Probe& p) { EXPECT_EQ(p.label, "h\xc3\xa9 \"x\""); }},
        {"offset2", "[1, -2]", [](const Probe& p) { EXPECT_EQ(p.offset2, glm::vec2(1, -2)); }},
        {"offset", "[1, 2, 3.5]", [](const Probe& p) { EXPECT_EQ(p.offset, glm::vec3(1, 2, 3.5f)); }},
        {"extra", "[1, 2, 3, 4]", [](const Probe& p) { EXPECT_EQ(p.extra, glm::vec4(1, 2, 3, 4)); }},
        {"tint", "[1, 0.5, 0, 0.25]", [](const Probe& p) { EXPECT_EQ(p.tint, Color(1, 0.5f, 0, 0.25f)); }},
        {"tint", R"("#FF000080")", [](const Probe& p) { EXPECT_EQ(p.tint, Color(1, 0, 0, 128 / 255.0f)); }},
        {"tint", R"("#00ff00")", [](const Probe& p) { EXPECT_EQ(p.tint, Color(0, 1, 0, 1)); }},
        {"tint32", "[255, 128, 0, 7]", [](const Probe& p) { EXPECT_EQ(p.tint32, Color32(255, 128, 0, 7)); }},
        {"tint32", R"("#102030")", [](const Probe& p) { EXPECT_EQ(p.tint32, Color32(16, 32, 48, 255)); }},
        {"numbers", "[]", [](const Probe& p) { EXPECT_TRUE(p.numbers.empty()); }},
        {"numbers", "[4, 5]",
         [](const Probe& p) {
             // The extra parentheses keep the comma inside the braces from splitting the macro's
             // arguments.
             EXPECT_EQ(p.numbers, (std::vector<int>{4, 5}));
         }},
        {"points", "[[1, 2, 3], [4, 5, 6]]",
         [](const Probe& p) {
             EXPECT_EQ(p.points, (std::vector<glm::vec3>{{1, 2, 3}, {4, 5, 6}}));
         }},
        {"target", R"("@a")", [](const Probe& p) { EXPECT_EQ(p.target.Get(), &p.GetGameObject()); }},
        {"peer", R"("@a:TestProbe")", [](const Probe& p) { EXPECT_EQ(p.peer.Get(), &p); }},
        {"target", "null", [](const Probe& p) { EXPECT_FALSE(p.target); }},
    };
    for (const GoodValue& good : cases) {
        SCOPED_TRACE(good.field + ": " + good.value);
        // One engine serves the whole table, each pass loading a new scene, so the probe is looked
        // up again every time rather than kept.
        engine.LoadScene(SceneFile::Parse(ProbeScene(good.field, good.value), "f.json", templates));
        engine.FinishFrame();
        const Probe* probe = engine.ActiveScene().Objects().front()->GetComponent<Probe>();
        ASSERT_NE(probe, nullptr);
        good.expect(*probe);
    }
}

// One refused value, with only the tail of its message; the test puts the file, object and field
// in front.
struct BadValue {
    std::string field;
    std::string value;
    std::string message;  // after "f.json: object "a", field "...": "
};

TEST_F(FieldCodecTest, BadValuesAreRefusedWithWhatWasExpected) {
    // The two colour types differ in range and number kind, so each has its own wording: 0.5 is
    // fine for a component of the first and refused by the second.
    const std::string colour =
        R"(expected a colour [r, g, b, a] of numbers 0..1 or "#RRGGBB" / "#RRGGBBAA", )";
    const std::string colour32 =
        R"(expected a colour [r, g, b, a] of integers 0..255 or "#RRGGBB" / "#RRGGBBAA", )";
    // Items are counted from 0, so the "3" in [1, 2, "3", 4] is item 2. 3000000000 is above the
    // int limit of 2147483647, and 1e300 is a valid double but too large for the float field. For
    // references, an object field refuses the "@id:Type" form, and a component field tells an
    // unknown type from a known type that is the wrong one.
    const std::vector<BadValue> cases = {
        {"flag", "1", "expected a boolean, got a number"},
        {"count", "2.5", "expected an integer, got 2.5"},
        {"count", "3000000000", "expected an integer, got 3000000000"},
        {"count", "true", "expected an integer, got a boolean"},
        {"speed", "1e300", "expected a number, got 1e+300 (too large)"},
        {"precise", R"("0.1")", "expected a number, got a string"},
        {"label", "null", "expected a string, got null"},
        {"offset2", "[1, 2, 3]", "expected an array of 2 numbers, got an array of 3 items"},
        {"offset", "{}", "expected an array of 3 numbers, got an object"},
        {"extra", R"([1, 2, "3", 4])", "expected an array of 4 numbers, item 2 is a string"},
        {"tint", "[1, 1, 1]", colour + "got an array of 3 items"},
        {"tint", "[2, 0, 0, 1]", colour + "item 0 is 2"},
        {"tint", R"("#GG0000")", colour + R"(got "#GG0000")"},
        {"tint32", "[0, 0, 0, 256]", colour32 + "item 3 is 256"},
        {"tint32", "[0.5, 0, 0, 0]", colour32 + "item 0 is 0.5"},
        {"numbers", "1", "expected an array, got a number"},
        {"numbers", R"([1, "x"])", "item 1: expected an integer, got a string"},
        {"points", "[[1, 2, 3], [1, 2]]", "item 1: expected an array of 3 numbers, got an array of 2 items"},
        {"target", R"("a")", R"(expected an object reference "@id" or null, got "a")"},
        {"target", R"("@a:TestProbe")", R"(expected an object reference "@id" or null, got "@a:TestProbe")"},
        {"targets", R"(["@a", "@ghost"])", R"(item 1: no object with id "ghost" in this file)"},
        {"peer", R"("@a:Nope")", R"(unknown component type "Nope")"},
        {"peer", R"("@a:TestDoor")", "TestDoor is not a TestProbe"},
        {"peer", "7", R"(expected a component reference "@id:Type" or null, got a number)"},
        {"spawn", R"("coin")", R"(expected a template reference "#name" or null, got "coin")"},
    };
    for (const BadValue& bad : cases) {
        const std::string where = "f.json: object \"a\", field \"" + bad.field + "\": ";
        try {
            // Only the parser runs here, so even references to missing ids and wrong component
            // types have to be found before loading.
            SceneFile::Parse(ProbeScene(bad.field, bad.value), "f.json", templates);
            ADD_FAILURE() << bad.field << " = " << bad.value << ": accepted";
        } catch (const SceneLoadError& e) {
            // Compares the full text, so a change to any wording in the codec has to be made in
            // this table as well.
            EXPECT_EQ(e.what(), where + bad.message) << bad.field << " = " << bad.value;
        }
    }
}

}  // namespace
}  // namespace bw::test
