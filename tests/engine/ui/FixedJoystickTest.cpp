/*
 * Drives an on-screen joystick with a simulated pointer, fingers, keys and a gamepad stick, and
 * checks the axis values it reports and where its handle lands. The fixture builds the stick from
 * two boxes, and At turns an offset in stick radii into the screen pixels that the pointer helpers
 * take. Values are in radii and handle positions in canvas units, two units to a pixel. Press,
 * MoveTo and Release run a frame themselves, while keys, touches and the gamepad take effect at
 * the next call to Frame.
 */
#include "engine/ui/FixedJoystick.hpp"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/UiFixture.hpp"

namespace bw::test {
namespace {

// A 400 × 400 joystick (200 px on the default screen, so 100 px of radius) in the middle of the
// screen, with a 100 × 100 handle.
class FixedJoystickTest : public UiFixture {
protected:
    // No line here assigns the handle to the joystick, yet the tests expect this child box to
    // follow the stick. It is in place before the component is added.
    void SetUp() override {
        Canvas& canvas = MakeCanvas();
        GameObject& o = MakeBox("Joystick", canvas, {0, 0}, {400, 400});
        handle = MakeBox("Handle", *o.GetComponent<RectTransform>(), {0, 0}, {100, 100})
                     .GetComponent<RectTransform>();
        joystick = &o.AddComponent<FixedJoystick>();
    }

    static constexpr glm::vec2 kCentre{270, 480};
    static constexpr float kRadius = 100;  // pixels
    // At({0.5, 0}) is {320, 480}: half a radius, 50 px, to the right of the centre.
    static glm::vec2 At(glm::vec2 radii) { return kCentre + radii * kRadius; }

    void ExpectValues(glm::vec2 expected, const std::string& what) {
        EXPECT_NEAR(joystick->Horizontal(), expected.x, 1e-4f) << what;
        EXPECT_NEAR(joystick->Vertical(), expected.y, 1e-4f) << what;
    }
    // Compares canvas units, not pixels: a full deflection is 200 units, which is the 100 px
    // radius at a scale of 0.5.
    void ExpectHandle(glm::vec2 expected, const std::string& what) {
        EXPECT_NEAR(handle->anchoredPosition.x, expected.x, 1e-3f) << what;
        EXPECT_NEAR(handle->anchoredPosition.y, expected.y, 1e-3f) << what;
    }

    FixedJoystick* joystick = nullptr;
    RectTransform* handle = nullptr;
};

// Presses at the centre and then moves, so the values come from following a held pointer. The
// nudge case moves 5 px, which UiEventSystemTest still counts as a tap, so the stick must not wait
// for a drag to begin.
TEST_F(FixedJoystickTest, DraggingSetsTheValuesAndMovesTheHandle) {
    using Axes = FixedJoystick::AxisOptions;
    struct Case {
        const char* name;
        std::function<void(FixedJoystick&)> configure;
        glm::vec2 pointer;  // in radii from the centre
        glm::vec2 values;
        // The value times 200 times handleRange: 0.6 with a range of 0.5 gives 60. The range
        // shortens the handle's travel and leaves the value alone.
        glm::vec2 handle;  // canvas units
    };
    const auto plain = [](FixedJoystick&) {};
    // Past the rim the offset is scaled back to length 1 with its direction kept: (1.5, 2) has
    // length 2.5 and becomes (0.6, 0.8). The dead zone goes by length and does not rescale what
    // lies outside it: (0.2, 0.1) is 0.22 long and gives zero for a zone of 0.3, while 0.4 stays
    // 0.4.
    const Case cases[] = {
        {"half way right", plain, {0.5f, 0}, {0.5f, 0}, {100, 0}},
        {"a nudge of a few pixels", plain, {0.05f, 0}, {0.05f, 0}, {10, 0}},
        {"inside", plain, {0.3f, -0.4f}, {0.3f, -0.4f}, {60, -80}},
        {"beyond the rim", plain, {1.5f, 2}, {0.6f, 0.8f}, {120, 160}},
        {"short handle range", [](FixedJoystick& j) { j.handleRange = 0.5f; }, {0.6f, 0}, {0.6f, 0}, {60, 0}},
        {"inside the dead zone", [](FixedJoystick& j) { j.deadZone = 0.3f; }, {0.2f, 0.1f}, {0, 0}, {0, 0}},
        {"outside the dead zone", [](FixedJoystick& j) { j.deadZone = 0.3f; }, {0.4f, 0}, {0.4f, 0}, {80, 0}},
        {"horizontal only",
         [](FixedJoystick& j) { j.axisOptions = Axes::Horizontal; },
         {0.3f, 0.8f},
         {0.3f, 0},
         {60, 0}},
        {"vertical only",
         [](FixedJoystick& j) { j.axisOptions = Axes::Vertical; },
         {0.3f, 0.8f},
         {0, 0.8f},
         {0, 160}},
        {"the dead zone after dropping an axis",
         [](FixedJoystick& j) {
             // The pointer is 0.92 radii out, well past the dead zone, but the 0.2 left once y is
             // dropped is inside it. Testing the length before dropping the axis would give 0.2
             // here instead of 0.
             j.axisOptions = Axes::Horizontal;
             j.deadZone = 0.3f;
         },
         {0.2f, 0.9f},
         {0, 0},
         {0, 0}},
    };
    for (const Case& c : cases) {
        // The cases share one joystick and configure sets just the fields it is about, so the rest
        // must go back to neutral first.
        joystick->handleRange = 1;
        joystick->deadZone = 0;
        joystick->axisOptions = Axes::Both;
        c.configure(*joystick);

        Press(kCentre);
        MoveTo(At(c.pointer));
        EXPECT_TRUE(joystick->IsHeld()) << c.name;
        ExpectValues(c.values, c.name);
        ExpectHandle(c.handle, c.name);
        Release(At(c.pointer));
        ExpectValues({0, 0}, std::string(c.name) + ", released");
        ExpectHandle({0, 0}, std::string(c.name) + ", released");
    }
}

// Eight directions lie 45° apart, so the border between right and diagonal is at 67.5° from up.
// These cases press off centre without moving, so the press alone must set the values.
TEST_F(FixedJoystickTest, SnappingRoundsToEightDirections) {
    using Axes = FixedJoystick::AxisOptions;
    struct Case {
        bool snapX, snapY;
        Axes axes;
        glm::vec2 pointer;
        glm::vec2 values;
    };
    // With one axis snapped, the other keeps its raw value. With a single axis enabled the other
    // has no say in the rounding: (0.3, 0.8) is 21° from up and would round to up with both axes,
    // yet gives a full 1 to the right here.
    const Case cases[] = {
        {true, true, Axes::Both, {0.5f, 0.2f}, {1, 0}},      // 68° from up: right
        {true, true, Axes::Both, {0.5f, 0.5f}, {1, 1}},      // 45°: diagonal
        {true, true, Axes::Both, {0.1f, -0.5f}, {0, -1}},    // 169°: down
        {true, true, Axes::Both, {-0.4f, 0.35f}, {-1, 1}},   // 49°: up-left
        {true, true, Axes::Both, {-0.45f, 0.15f}, {-1, 0}},  // 72°: left
        {true, false, Axes::Both, {0.5f, 0.2f}, {1, 0.2f}},
        {false, true, Axes::Both, {0.5f, 0.2f}, {0.5f, 0}},
        {true, true, Axes::Horizontal, {0.3f, 0.8f}, {1, 0}},
        {true, true, Axes::Vertical, {0.3f, -0.2f}, {0, -1}},
    };
    for (const Case& c : cases) {
        joystick->snapX = c.snapX;
        joystick->snapY = c.snapY;
        joystick->axisOptions = c.axes;
        Press(At(c.pointer));
        ExpectValues(c.values,
                     fmt::format("snap {} {} at ({}, {})", c.snapX, c.snapY, c.pointer.x, c.pointer.y));
        Release(At(c.pointer));
    }
}

TEST_F(FixedJoystickTest, KeysAndTheGamepadDriveItWhenNoPointerHoldsIt) {
    // 1 / sqrt(2): two keys at right angles give a vector of length 1, not (1, 1).
    constexpr float kDiagonal = 0.70710678f;
    input.SetKey("w", true);
    input.SetKey("d", true);
    Frame();
    ExpectValues({kDiagonal, kDiagonal}, "w + d");
    ExpectHandle(glm::vec2(kDiagonal) * 200.0f, "w + d");

    // No frame runs between this and the check, so snapping has to be applied when the values are
    // read.
    joystick->snapX = joystick->snapY = true;
    ExpectValues({1, 1}, "w + d snapped");
    joystick->snapX = joystick->snapY = false;

    input.SetKey("w", false);
    input.SetKey("d", false);
    input.SetKey("left", true);
    input.SetKey("down", true);
    // A second key for the same direction must not count twice: (-1, -2) scaled to length 1 would
    // be (-0.45, -0.89).
    input.SetKey("s", true);
    Frame();
    ExpectValues({-kDiagonal, -kDiagonal}, "left + down + s");

    // A pointer on the stick wins over the keys; letting go hands it back.
    Press(At({0, 0.5f}));
    ExpectValues({0, 0.5f}, "pointer over keys");
    Release(At({0, 0.5f}));
    ExpectValues({-kDiagonal, -kDiagonal}, "keys again");

    input.SetKey("left", false);
    input.SetKey("down", false);
    input.SetKey("s", false);
    input.SetGamepadStick({0.6f, -0.1f});  // y inside the gamepad's dead zone of 0.19
    Frame();
    // What lies beyond the dead zone is stretched back over 0 to 1, so 0.6 becomes 0.41 / 0.81,
    // about 0.51. Each axis is treated by itself, which is why y drops out while x counts.
    ExpectValues({(0.6f - 0.19f) / 0.81f, 0}, "gamepad stick");

    // The gamepad stick is still pushed here, so the zero comes from the object being inactive.
    joystick->GetGameObject().SetActive(false);
    ExpectValues({0, 0}, "hidden");
}

TEST_F(FixedJoystickTest, OnlyTheFingerThatTookItMovesIt) {
    int clicks = 0;
    MakeBox("Fire", *engine.FindObjectOfType<Canvas>(), {0, 700}, {200, 200})
        .AddComponent<Button>()
        .onClick.Add([&clicks] { ++clicks; });
    // The button is 700 units, or 350 px, above the centre: 480 + 350 = 830. Its lower edge at 780
    // is clear of the stick's top at 580.
    const glm::vec2 fire{270, 830};

    input.SetTouch(0, At({0.5f, 0}), true);
    Frame();
    input.SetTouch(1, At({-0.5f, 0}), true);  // a second finger on the stick
    Frame();
    ExpectValues({0.5f, 0}, "second finger ignored");
    // Lifting the ignored finger must not let go of the stick. In the same frame another finger
    // lands on the button and the holding finger moves on.
    input.SetTouch(1, At({-0.5f, 0}), false);
    input.SetTouch(2, fire, true);
    input.SetTouch(0, At({0, -0.25f}), true);
    Frame();
    input.SetTouch(2, fire, false);
    Frame();
    EXPECT_EQ(clicks, 1);
    ExpectValues({0, -0.25f}, "after the tap elsewhere");
    input.SetTouch(0, At({0, -0.25f}), false);
    Frame();
    ExpectValues({0, 0}, "released");
}

TEST_F(FixedJoystickTest, KeysDrivingHideTheStickAndAPressOnItShowsItAndTakesIt) {
    Image& background = *joystick->GetComponent<Image>();
    Image& knob = *handle->GetGameObject().GetComponent<Image>();
    // Differs from the knob's alpha of 1, so the checks after the press show that each image gets
    // its own alpha back.
    background.color.a = 0.8f;
    input.SetKey("d", true);
    Frame();
    EXPECT_TRUE(joystick->IsHidden());
    EXPECT_EQ(background.color.a, 0.0f);
    EXPECT_EQ(knob.color.a, 0.0f);
    EXPECT_NEAR(joystick->Horizontal(), 1.0f, 1e-4f) << "the keys still drive it";
    input.SetKey("d", false);
    Frame();
    EXPECT_TRUE(joystick->IsHidden()) << "hidden until a press";

    // A press on the see-through stick takes it at once.
    Press(At({0.5f, 0}));
    EXPECT_FALSE(joystick->IsHidden());
    EXPECT_EQ(background.color.a, 0.8f);
    EXPECT_EQ(knob.color.a, 1.0f);
    ExpectValues({0.5f, 0}, "held");
    Release(At({0.5f, 0}));

    // The stick is visible from the press above, so this checks that the keys no longer hide it.
    joystick->hideWhileKeysDrive = false;
    input.SetKey("d", true);
    Frame();
    EXPECT_FALSE(joystick->IsHidden());
}

}  // namespace
}  // namespace bw::test
