/*
 * Loads small scenes from JSON text and checks that UI components can be created by type name with
 * their fields filled in. The fixture registers the component types, Load wraps a list of objects
 * into a whole scene and runs it through the parser and the engine, and the tests then look the
 * components up by type. One test covers values that are accepted, including clamping and
 * references between objects; the other covers the error for a name that is not known.
 */
#include "engine/ui/RegisterUiComponents.hpp"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "engine/ui/FixedJoystick.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFixture.hpp"

namespace bw::test {
namespace {

using ::testing::HasSubstr;

class RegisterUiComponentsTest : public UiFixture {
protected:
    // The registry is global and outlives a test, so SetUp of a later test meets types that are
    // already registered. Registering again therefore has to be harmless.
    void SetUp() override {
        RegisterUiComponents(ComponentRegistry::Global());
        RegisterUiComponents(ComponentRegistry::Global());  // a second call changes nothing
    }
    // Takes the bare list of objects, without the brackets. The name hud.json passed to the parser
    // is the one that error messages quote. Errors leave as exceptions, which the test for unknown
    // names relies on.
    void Load(const std::string& objects) {
        TemplateLibrary templates;
        engine.LoadScene(
            SceneFile::Parse(R"({ "name": "hud", "objects": [)" + objects + "] }", "hud.json", templates));
        engine.FinishFrame();
    }
};

// The scene has a single component of each type that is looked up, so FindObjectOfType cannot
// return the wrong one. Adding a second Image or Text to it would make the lookups ambiguous.
TEST_F(RegisterUiComponentsTest, SceneFilesSetEveryUiField) {
    // The slider and the joystick refer to @fill and @knob, which come later in the list, so a
    // reference must not depend on its target having been read already.
    Load(R"(
        { "id": "canvas", "components": [
            { "type": "RectTransform" },
            { "type": "CanvasScaler", "referenceResolution": [720, 1280], "matchWidthOrHeight": 1 },
            { "type": "Canvas", "sortingOrder": 3 } ] },
        { "id": "timer", "parent": "@canvas", "components": [
            { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
              "anchoredPosition": [0, -20], "sizeDelta": [-40, 90] },
            { "type": "Image", "color": "#FF000080", "raycastTarget": false, "sprite": "ring",
              "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 1.7 } ] },
        { "id": "label", "parent": "@canvas", "components": [
            { "type": "RectTransform" },
            { "type": "Text", "text": "Level 3", "fontSize": 48, "alignment": "MiddleCenter", "outline": true,
              "color": [1, 1, 1, 1], "outlineColor": [0, 0, 0.5, 1] } ] },
        { "id": "volume", "parent": "@canvas", "components": [
            { "type": "RectTransform" },
            { "type": "Slider", "value": 7, "minValue": 1, "maxValue": 5, "wholeNumbers": true,
              "direction": "BottomToTop", "fillRect": "@fill:RectTransform", "interactable": false } ] },
        { "id": "fill", "parent": "@volume", "components": [ { "type": "RectTransform" } ] },
        { "id": "stick", "parent": "@canvas", "components": [
            { "type": "RectTransform" },
            { "type": "FixedJoystick", "handleRange": 0.8, "deadZone": 0.1, "axisOptions": "Vertical",
              "snapX": true, "snapY": true, "handle": "@knob:RectTransform" } ] },
        { "id": "knob", "parent": "@stick", "components": [ { "type": "RectTransform" } ] })");

    const Canvas& canvas = *engine.FindObjectOfType<Canvas>();
    EXPECT_EQ(canvas.sortingOrder, 3);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.75f);  // 960 / 1280, matching the height

    const Image& timer = *engine.FindObjectOfType<Image>();
    // The last two hex digits are the alpha: 0x80 is 128 of 255. The label gives its colours as
    // arrays of numbers instead, so both notations are covered.
    EXPECT_EQ(timer.color, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_FALSE(timer.raycastTarget);
    EXPECT_EQ(timer.sprite, "ring");
    EXPECT_EQ(timer.type, Image::Type::Filled);
    EXPECT_EQ(timer.fillMethod, Image::FillMethod::Horizontal);
    // The scene asks for 1.7, which is limited to a full 1.
    EXPECT_EQ(timer.FillAmount(), 1.0f);
    const RectTransform& top = *timer.GetRectTransform();
    EXPECT_EQ(top.anchorMin, glm::vec2(0, 1));
    EXPECT_EQ(top.anchorMax, glm::vec2(1, 1));
    EXPECT_EQ(top.pivot, glm::vec2(0.5f, 1));
    EXPECT_EQ(top.anchoredPosition, glm::vec2(0, -20));
    EXPECT_EQ(top.sizeDelta, glm::vec2(-40, 90));

    const Text& label = *engine.FindObjectOfType<Text>();
    EXPECT_EQ(label.text, "Level 3");
    EXPECT_EQ(label.fontSize, 48);
    EXPECT_EQ(label.alignment, Text::Alignment::MiddleCenter);
    EXPECT_TRUE(label.outline);
    EXPECT_EQ(label.outlineColor, Color(0, 0, 0.5f, 1));

    const Slider& volume = *engine.FindObjectOfType<Slider>();
    EXPECT_EQ(volume.Value(), 5);  // clamped when it woke
    EXPECT_TRUE(volume.wholeNumbers);
    EXPECT_FALSE(volume.interactable);
    EXPECT_EQ(volume.direction, Slider::Direction::BottomToTop);
    // An assertion that ends the test, because the next lines dereference the reference.
    ASSERT_TRUE(volume.fillRect);
    EXPECT_EQ(volume.fillRect->GetGameObject().Name(), "fill");
    // The slider lays out its fill on loading, with no press needed: 5 is the top of 1 to 5, so
    // the fill reaches anchor 1, and along y because the direction is BottomToTop.
    EXPECT_EQ(volume.fillRect->anchorMax.y, 1.0f);

    const FixedJoystick& stick = *engine.FindObjectOfType<FixedJoystick>();
    EXPECT_FLOAT_EQ(stick.handleRange, 0.8f);
    EXPECT_FLOAT_EQ(stick.deadZone, 0.1f);
    EXPECT_EQ(stick.axisOptions, FixedJoystick::AxisOptions::Vertical);
    EXPECT_TRUE(stick.snapX && stick.snapY);
    EXPECT_EQ(stick.handle->GetGameObject().Name(), "knob");
}

// A misspelt name has to stop the load and not fall back to a default.
TEST_F(RegisterUiComponentsTest, NamedValuesMustBeKnown) {
    try {
        Load(R"({ "id": "timer", "components": [ { "type": "Image", "fillMethod": "Radial180" } ] })");
        // Reached when Load returns without throwing; without it the test would pass although
        // nothing was rejected.
        ADD_FAILURE() << "loaded";
    } catch (const SceneLoadError& e) {
        // Compares the whole message, so the object, the field, the bad value and the order of the
        // allowed names are all part of what is checked. Adding a fill method means changing this
        // text.
        EXPECT_STREQ(e.what(), R"(hud.json: object "timer", field "fillMethod": unknown value "Radial180"; )"
                               R"(expected one of "Radial360", "Horizontal", "Vertical")");
    }
}

}  // namespace
}  // namespace bw::test
