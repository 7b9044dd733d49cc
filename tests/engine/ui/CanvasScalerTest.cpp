/*
 * Checks how CanvasScaler picks the factor between canvas units and screen pixels for a 1080 ×
 * 1920 reference, and how OrientationLayout moves an object when the screen turns. Tests either
 * set a screen size and read the resulting rectangles, or ask a scaler directly for its factor.
 */
#include "engine/ui/CanvasScaler.hpp"

#include <gtest/gtest.h>

#include "engine/ui/OrientationLayout.hpp"
#include "engine/ui/UiFixture.hpp"

namespace bw::test {
namespace {

class CanvasScalerTest : public UiFixture {};

// The largest popup of the game is 960 × 1760 canvas units; with Expand every window from a small
// phone to a 4K display, either way up, shows it whole.
TEST_F(CanvasScalerTest, ExpandKeepsTheReferenceAreaAndTheLargestPopupInsideEveryWindow) {
    Canvas& canvas = MakeCanvas();
    canvas.GetComponent<CanvasScaler>()->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    GameObject& popup = MakeBox("Popup", canvas, {0, 0}, {960, 1760});
    // Expand takes the smaller of width / 1080 and height / 1920. For 640 × 360 these are 0.593
    // and 0.1875, so 0.1875 wins and the canvas is about 3413 × 1920 units.
    const struct {
        int w, h;
        float scale;
    } cases[] = {{360, 640, 1.0f / 3},  {640, 360, 0.1875f},  {540, 960, 0.5f},   {1920, 1080, 0.5625f},
                 {3840, 2160, 1.125f},  {2160, 3840, 2.0f},   {1080, 2400, 1.0f}, {2400, 1080, 0.5625f},
                 {3840, 640, 1.0f / 3}, {360, 2160, 1.0f / 3}};
    for (const auto& c : cases) {
        SetScreen(c.w, c.h);
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
        // No frame runs after SetScreen, so the factor and the rectangles must already follow the
        // new size.
        EXPECT_FLOAT_EQ(canvas.ScaleFactor(), c.scale);
        EXPECT_GE(canvas.Size().x, 1080.0f - 0.01f);
        EXPECT_GE(canvas.Size().y, 1920.0f - 0.01f);
        const UiRect r = popup.GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GE(r.min.x, -0.01f);
        EXPECT_GE(r.min.y, -0.01f);
        EXPECT_LE(r.max.x, static_cast<float>(c.w) + 0.01f);
        EXPECT_LE(r.max.y, static_cast<float>(c.h) + 0.01f);
    }
}

TEST_F(CanvasScalerTest, MatchingWidthOrHeightCutsALandscapePopupAndShrinkFillsTheScreen) {
    CanvasScaler scaler;
    scaler.matchWidthOrHeight = 0.5f;
    // Half way between the two ratios is their geometric mean: √(1.7778 × 0.5625) = 1. The canvas
    // is then only 1080 units high.
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor({1920, 1080}), 1.0f) << "1920 tall popups would not fit";
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
    // Shrink takes the larger ratio, here that of the width.
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor({1920, 1080}), 1920.0f / 1080.0f);
    // A zero width must give 1 and not a factor worked out from the other side.
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor({0, 1080}), 1.0f) << "no screen yet";
}

TEST_F(CanvasScalerTest, AnOrientationLayoutMovesItsObjectForLandscapeAndBack) {
    Canvas& canvas = MakeCanvas();
    canvas.GetComponent<CanvasScaler>()->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    GameObject& stick = MakeBox("Stick", canvas, {0, 380}, {420, 420});
    auto& rect = *stick.GetComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.0f};
    auto& layout = stick.AddComponent<OrientationLayout>();
    layout.landscapeAnchorMin = layout.landscapeAnchorMax = {0.0f, 0.0f};
    layout.landscapeAnchoredPosition = {330, 330};
    Frame();
    // The factor is 540 / 1080 = 0.5, so 380 units above the bottom edge become 190 pixels.
    EXPECT_EQ(rect.ScreenRect().Center(), glm::vec2(270, 190)) << "portrait: bottom middle";

    SetScreen(1920, 1080);
    Frame();
    EXPECT_TRUE(layout.IsLandscape());
    EXPECT_NEAR(rect.ScreenRect().Center().x, 330 * 0.5625f, 0.01f);
    EXPECT_NEAR(rect.ScreenRect().Center().y, 330 * 0.5625f, 0.01f);

    SetScreen(540, 960);
    Frame();
    // Turning back must bring back the portrait anchors and position, which the landscape values
    // had replaced.
    EXPECT_EQ(rect.ScreenRect().Center(), glm::vec2(270, 190));
}

}  // namespace
}  // namespace bw::test
