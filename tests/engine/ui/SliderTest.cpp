/*
 * Presses and drags along a slider and checks the value it picks, how it lays out its fill and
 * handle, and when it tells its listeners. The fixture wires the two child boxes to the slider and
 * records each reported value in changes, while Along turns a fraction of the track into a screen
 * position.
 */
#include "engine/ui/Slider.hpp"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/UiFixture.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;

// A 600 × 100 slider in the middle of the screen (300 px wide: x 120 .. 420) with a fill and a
// handle laid out on it.
class SliderTest : public UiFixture {
protected:
    void SetUp() override {
        GameObject& o = MakeBox("Slider", MakeCanvas(), {0, 0}, {600, 100});
        // Size zero on purpose: the slider stretches the fill through its anchors, so the fill
        // covers just the span between them.
        fill =
            MakeBox("Fill", *o.GetComponent<RectTransform>(), {0, 0}, {0, 0}).GetComponent<RectTransform>();
        handle = MakeBox("Handle", *o.GetComponent<RectTransform>(), {0, 0}, {40, 40})
                     .GetComponent<RectTransform>();
        slider = &o.AddComponent<Slider>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.Add([this](float v) { changes.push_back(v); });
    }
    // Along(0.25) is x = 195. Fractions outside 0 to 1 are allowed and give points off the track.
    static glm::vec2 Along(float fraction) { return {120 + 300 * fraction, 480}; }

    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, PressingAlongTheTrackPicksTheValueAndLaysOutFillAndHandle) {
    using Direction = Slider::Direction;
    struct Case {
        float min, max;
        bool whole;
        Direction direction;
        glm::vec2 press;
        float value;
        // Anchors as fractions of the slider's box. Across the direction they stay at the 0.5 set
        // before the press.
        glm::vec2 fillMin, fillMax, handleAnchor;
    };
    // Whole numbers round first and lay out after: 0.33 of 10 is 3.3, so the value is 3 and the
    // anchor 0.3. RightToLeft counts from the right: a press at 0.25 is 0.75 of the way, -1 + 0.75
    // × 2 = 0.5. The vertical case has a 50 px track from y 455 to 505, so 492.5 is 0.75.
    const Case cases[] = {
        {0, 1, false, Direction::LeftToRight, Along(0.25f), 0.25f, {0, 0.5f}, {0.25f, 0.5f}, {0.25f, 0.5f}},
        {0, 10, true, Direction::LeftToRight, Along(0.33f), 3, {0, 0.5f}, {0.3f, 0.5f}, {0.3f, 0.5f}},
        {-1, 1, false, Direction::RightToLeft, Along(0.25f), 0.5f, {0.25f, 0.5f}, {1, 0.5f}, {0.25f, 0.5f}},
        {0,
         1,
         false,
         Direction::BottomToTop,
         {200, 480 + 12.5f},
         0.75f,
         {0.5f, 0},
         {0.5f, 0.75f},
         {0.5f, 0.75f}},
    };
    for (const Case& c : cases) {
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        slider->direction = c.direction;
        slider->SetValueWithoutNotify(c.min);
        // Clears what the previous case left behind, which matters when the direction changes from
        // horizontal to vertical.
        fill->anchorMin = fill->anchorMax = handle->anchorMin = handle->anchorMax = {0.5f, 0.5f};
        Press(c.press);
        Release(c.press);
        const std::string what = fmt::format("{}..{} pressed at {}", c.min, c.max, c.press.x);
        EXPECT_NEAR(slider->Value(), c.value, 1e-4f) << what;
        EXPECT_NEAR(fill->anchorMin.x, c.fillMin.x, 1e-4f) << what;
        EXPECT_NEAR(fill->anchorMin.y, c.fillMin.y, 1e-4f) << what;
        EXPECT_NEAR(fill->anchorMax.x, c.fillMax.x, 1e-4f) << what;
        EXPECT_NEAR(fill->anchorMax.y, c.fillMax.y, 1e-4f) << what;
        EXPECT_NEAR(handle->anchorMin.x, c.handleAnchor.x, 1e-4f) << what;
        EXPECT_NEAR(handle->anchorMin.y, c.handleAnchor.y, 1e-4f) << what;
        EXPECT_EQ(handle->anchorMin, handle->anchorMax) << what;
    }
}

TEST_F(SliderTest, ValueChangesAreRaisedOnlyWhenTheValueChanges) {
    slider->minValue = 0;
    slider->maxValue = 4;
    slider->wholeNumbers = true;
    Press(Along(0.5f));    // 2
    MoveTo(Along(0.55f));  // still 2
    MoveTo(Along(0.8f));   // 3
    // Off the screen at x = -180: a held slider keeps following the pointer and stops at its
    // minimum.
    MoveTo(Along(-1.0f));  // 0
    Release(Along(-1.0f));
    slider->SetValue(9);  // clamped to 4
    slider->SetValue(4);
    slider->SetValueWithoutNotify(1);
    slider->interactable = false;
    // Would pick 4 if the slider still reacted to taps.
    Tap(Along(0.9f));
    EXPECT_THAT(changes, ElementsAre(2, 3, 0, 4));
    EXPECT_EQ(slider->Value(), 1);
}

}  // namespace
}  // namespace bw::test
