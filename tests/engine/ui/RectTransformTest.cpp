/*
 * Checks how anchors, offsets, pivots and parent scales become rectangles on the screen. A canvas
 * scale is worked out from the screen size and the match, a RectTransform is laid out in canvas
 * units inside its parent, and ScreenRect gives the result in pixels. The expected numbers come
 * from a table of screens and scales worked out by hand, which two of the tests share. The others
 * use the default 540 × 960 screen, where a canvas unit is half a pixel.
 */
#include "engine/ui/RectTransform.hpp"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/UiFixture.hpp"

namespace bw::test {
namespace {

// Compares the four edges separately, so a failure tells which one is off.
void ExpectRect(const UiRect& actual, const UiRect& expected, const std::string& what) {
    constexpr float kTolerance = 1e-3f;
    EXPECT_NEAR(actual.min.x, expected.min.x, kTolerance) << what;
    EXPECT_NEAR(actual.min.y, expected.min.y, kTolerance) << what;
    EXPECT_NEAR(actual.max.x, expected.max.x, kTolerance) << what;
    EXPECT_NEAR(actual.max.y, expected.max.y, kTolerance) << what;
}

// A match of 0 follows the width, 1 the height, and values between blend the two ratios as powers:
// (width / 1080)^(1 - match) × (height / 1920)^match.
struct ScreenCase {
    int width, height;
    float match;
    float scale;  // worked out by hand from the log-space blend
};

// 1080 × 2400 has ratios of 1 and 1.25, so the scale goes from 1 to 1.25 with the match. 540 × 960
// has the reference proportions, so the match makes no difference there.
const ScreenCase kScreens[] = {
    {540, 960, 0.0f, 0.5f},        {540, 960, 1.0f, 0.5f},        {1080, 2400, 0.0f, 1.0f},
    {1080, 2400, 1.0f, 1.25f},     {1080, 2400, 0.5f, 1.118034f},  // sqrt(1.25)
    {2160, 1920, 0.5f, 1.414214f},                                 // twice as wide, same height: sqrt(2)
};

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, CanvasScaleAndSizeFollowTheScreenAndTheMatch) {
    Canvas& canvas = MakeCanvas();
    for (const ScreenCase& s : kScreens) {
        SetScreen(s.width, s.height);
        // Changed after the screen size and read back with no frame in between, so the scale must
        // not be a value left over from the last frame.
        canvas.GetComponent<CanvasScaler>()->matchWidthOrHeight = s.match;
        const std::string what = fmt::format("{}x{} match {}", s.width, s.height, s.match);
        EXPECT_NEAR(canvas.ScaleFactor(), s.scale, 1e-5f) << what;
        // For example 1080 × 2400 at scale 1.25 is a canvas of 864 × 1920 units. The tolerance is
        // wider than for the scale because floats in the thousands are spaced about 1e-4 apart and
        // the table's scales are rounded.
        EXPECT_NEAR(canvas.Size().x, s.width / s.scale, 1e-2f) << what;
        EXPECT_NEAR(canvas.Size().y, s.height / s.scale, 1e-2f) << what;
        ExpectRect(canvas.GetComponent<RectTransform>()->ScreenRect(),
                   {{0, 0}, {static_cast<float>(s.width), static_cast<float>(s.height)}},
                   what + " canvas rect");
    }
}

// Lays out six rectangles once and then checks them on every screen of the table, so the same
// layout has to follow changes of canvas size and scale.
TEST_F(RectTransformTest, AnchoredRectanglesLandOnTheScreenThroughTheCanvasScale) {
    Canvas& canvas = MakeCanvas();

    // Stretched over the canvas, 20 / 30 in from the left / bottom and 40 / 50 from the right / top.
    GameObject& stretched = engine.CreateGameObject("stretched", &canvas.GetTransform());
    auto& s = stretched.AddComponent<RectTransform>();
    s.anchorMin = {0, 0};
    s.anchorMax = {1, 1};
    s.SetOffsetMin({20, 30});
    s.SetOffsetMax({-40, -50});

    // Pinned to the top-right corner by its own top-right corner, 10 / 20 in.
    GameObject& corner = engine.CreateGameObject("corner", &canvas.GetTransform());
    auto& c = corner.AddComponent<RectTransform>();
    // With the pivot on the same corner as the anchors, anchoredPosition is the gap to that
    // corner: the right edge is at W - 10 and the left at W - 210.
    c.anchorMin = c.anchorMax = c.pivot = {1, 1};
    c.anchoredPosition = {-10, -20};
    c.sizeDelta = {200, 100};

    // A 400 × 400 panel right of centre, scaled 2 ×; its child sits 10 / 10 in from the panel's
    // bottom-left corner, and is scaled along with it.
    GameObject& panel = engine.CreateGameObject("panel", &canvas.GetTransform());
    auto& p = panel.AddComponent<RectTransform>();
    p.anchoredPosition = {100, 0};
    p.sizeDelta = {400, 400};
    // The scale works about the pivot, here the middle, and does not touch anchoredPosition: the
    // centre stays 100 right of the canvas centre and the width grows to 800, so x runs from W / 2
    // - 300 to W / 2 + 500.
    panel.GetTransform().SetLocalScale({2, 2, 1});
    GameObject& child = engine.CreateGameObject("child", &panel.GetTransform());
    auto& k = child.AddComponent<RectTransform>();
    k.anchorMin = k.anchorMax = k.pivot = {0, 0};
    // In the panel's units, which count double on the canvas: the gap becomes 20 and the 50 unit
    // side 100, giving W / 2 - 280 to W / 2 - 180.
    k.anchoredPosition = {10, 10};
    k.sizeDelta = {50, 50};

    // A stretched child of a corner-anchored parent with its pivot off centre.
    GameObject& bar = engine.CreateGameObject("bar", &canvas.GetTransform());
    auto& b = bar.AddComponent<RectTransform>();
    b.anchorMin = b.anchorMax = {0, 0};
    // A quarter of the width lies left of the pivot: 300 - 0.25 × 400 = 200, so the bar spans x
    // 200 to 600.
    b.pivot = {0.25f, 0};
    b.anchoredPosition = {300, 100};
    b.sizeDelta = {400, 80};
    GameObject& fill = engine.CreateGameObject("fill", &bar.GetTransform());
    auto& f = fill.AddComponent<RectTransform>();
    f.anchorMin = {0, 0};
    // The anchors cover the left half of the bar, x 200 to 400. A sizeDelta of -8 takes 4 off each
    // side, because the pivot is in the middle: 204 to 396.
    f.anchorMax = {0.5f, 1};
    f.sizeDelta = {-8, -8};

    struct Layout {
        const RectTransform& rect;
        // In canvas units, for a canvas of size W × H.
        std::function<UiRect(float W, float H)> expected;
    };
    const Layout layouts[] = {
        {s,
         [](float W, float H) {
             return UiRect{{20, 30}, {W - 40, H - 50}};
         }},
        {c,
         [](float W, float H) {
             return UiRect{{W - 210, H - 120}, {W - 10, H - 20}};
         }},
        {p,
         [](float W, float H) {
             return UiRect{{W / 2 - 300, H / 2 - 400}, {W / 2 + 500, H / 2 + 400}};
         }},
        {k,
         [](float W, float H) {
             return UiRect{{W / 2 - 280, H / 2 - 380}, {W / 2 - 180, H / 2 - 280}};
         }},
        {b,
         [](float, float) {
             return UiRect{{200, 100}, {600, 180}};
         }},
        {f,
         [](float, float) {
             return UiRect{{204, 104}, {396, 176}};
         }},
    };

    for (const ScreenCase& sc : kScreens) {
        SetScreen(sc.width, sc.height);
        canvas.GetComponent<CanvasScaler>()->matchWidthOrHeight = sc.match;
        // Taken from the table's scale and not from canvas.Size(), so the expected rectangles do
        // not depend on the code under test.
        const float W = sc.width / sc.scale, H = sc.height / sc.scale;
        for (const Layout& l : layouts) {
            const UiRect units = l.expected(W, H);
            ExpectRect(l.rect.ScreenRect(), {units.min * sc.scale, units.max * sc.scale},
                       fmt::format("{} on {}x{} match {}", l.rect.GetGameObject().Name(), sc.width, sc.height,
                                   sc.match));
        }
    }
}

// The offsets are the corners measured from the anchors. Moving one corner has to change both
// sizeDelta and anchoredPosition, or the opposite corner would shift. The numbers are exact in
// binary, so most checks can compare for equality.
TEST_F(RectTransformTest, LocalRectIsRelativeToThePivotAndOffsetsKeepTheOtherCorner) {
    Canvas& canvas = MakeCanvas();
    GameObject& o = engine.CreateGameObject("o", &canvas.GetTransform());
    auto& r = o.AddComponent<RectTransform>();
    r.pivot = {0.25f, 0};
    r.sizeDelta = {200, 100};
    ExpectRect(r.Rect(), {{-50, 0}, {150, 100}}, "pivot-relative rect");
    EXPECT_EQ(r.OffsetMin(), glm::vec2(-50, 0));
    EXPECT_EQ(r.OffsetMax(), glm::vec2(150, 100));

    // The lower corner goes from (-50, 0) to (-100, -20) while the upper stays at (150, 100), so
    // the size becomes 250 × 120.
    r.SetOffsetMin({-100, -20});
    EXPECT_EQ(r.OffsetMax(), glm::vec2(150, 100));
    EXPECT_EQ(r.sizeDelta, glm::vec2(250, 120));
    r.SetOffsetMax({50, 50});
    EXPECT_EQ(r.OffsetMin(), glm::vec2(-100, -20));
    EXPECT_EQ(r.sizeDelta, glm::vec2(150, 70));
    // The anchors sit at the canvas centre; the corners are where the offsets say.
    const glm::vec2 centre = canvas.Size() / 2.0f;
    // The factor 0.5 is the canvas scale: the corners (440, 940) and (590, 1010) in units are
    // (220, 470) and (295, 505) in pixels.
    ExpectRect(r.ScreenRect(), {(centre + glm::vec2(-100, -20)) * 0.5f, (centre + glm::vec2(50, 50)) * 0.5f},
               "after setting offsets");
}

TEST_F(RectTransformTest, ScreenPositionMovesThePivotUnderScaledParents) {
    Canvas& canvas = MakeCanvas();
    GameObject& panel = MakeBox("panel", canvas, {100, -50}, {300, 300}, false);
    // Unequal factors, so that each axis has to be divided by its own scale.
    panel.GetTransform().SetLocalScale({2, 0.5f, 1});
    GameObject& dot = MakeBox("dot", *panel.GetComponent<RectTransform>(), {0, 0}, {10, 10}, false);
    auto& rect = *dot.GetComponent<RectTransform>();

    rect.SetScreenPosition({400, 300});
    EXPECT_NEAR(rect.ScreenPosition().x, 400, 1e-3f);
    EXPECT_NEAR(rect.ScreenPosition().y, 300, 1e-3f);
    // Pixels per unit under the panel: 0.5 × (2, 0.5); the panel's pivot is at (320, 455).
    EXPECT_NEAR(rect.anchoredPosition.x, 80, 1e-3f);
    // (300 - 455) / 0.25 = -620, and for x (400 - 320) / 1 = 80.
    EXPECT_NEAR(rect.anchoredPosition.y, -620, 1e-3f);
}

// The lower edges belong to a rectangle and the upper ones do not, so a point on a shared edge
// hits one neighbour and not both. Left spans x 220 to 270 px and right 270 to 320.
TEST_F(RectTransformTest, EdgesBetweenTouchingRectanglesBelongToOne) {
    Canvas& canvas = MakeCanvas();
    auto& left = *MakeBox("left", canvas, {-50, 0}, {100, 100}).GetComponent<RectTransform>();
    auto& right = *MakeBox("right", canvas, {50, 0}, {100, 100}).GetComponent<RectTransform>();
    const glm::vec2 edge{270, 480};  // the canvas centre, on the shared edge
    EXPECT_FALSE(left.ContainsScreenPoint(edge));
    EXPECT_TRUE(right.ContainsScreenPoint(edge));
    EXPECT_TRUE(left.ContainsScreenPoint(edge - glm::vec2(0.01f, 0)));
    EXPECT_FALSE(right.ContainsScreenPoint({320, 480}));  // its right edge
}

}  // namespace
}  // namespace bw::test
