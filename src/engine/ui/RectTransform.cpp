/*
 * Computes UI rectangles on demand by climbing from an object through its parents to a root canvas
 * or the bare screen. Each level yields a Frame, and the child's frame is built from its parent's,
 * so nothing is cached and a changed field shows in the next query. The screen queries and
 * SetScreenPosition all rest on ComputeFrame.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/object/Engine.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Screen.hpp"

namespace bw {

namespace {

const Canvas* RootCanvasOn(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas != nullptr && canvas->IsRootCanvas() ? canvas : nullptr;
}

RectTransform::Frame CanvasFrame(const Canvas& canvas) {
    if (canvas.IsWorldSpace()) {
        // Canvas units around the canvas's pivot; the renderer places them with the transform.
        const RectTransform* own = canvas.GetComponent<RectTransform>();
        const glm::vec2 size = canvas.Size();
        const glm::vec2 pivot = own != nullptr ? own->pivot : glm::vec2(0.5f);
        // The frame has scale 1 and its origin at the pivot, so "screen" results under a
        // world-space canvas are in canvas units, not pixels.
        return {glm::vec2(0.0f), glm::vec2(1.0f), {-pivot * size, (glm::vec2(1.0f) - pivot) * size}};
    }
    const glm::vec2 screen = canvas.ScreenSize();
    const float scale = canvas.ScaleFactor();
    const glm::vec2 half = screen / scale * 0.5f;
    // The pivot is the screen's centre. For 1080 pixels at scale 2 the half width is 270 units,
    // and 540 - 2 × 270 puts the left edge at pixel 0.
    return {screen * 0.5f, glm::vec2(scale), {-half, half}};
}

RectTransform::Frame ScreenFrame(const GameObject& object) {
    return {glm::vec2(0.0f), glm::vec2(1.0f), {glm::vec2(0.0f), Screen::Of(object.GetEngine()).Size()}};
}

}  // namespace

glm::vec2 RectTransform::OffsetMin() const {
    return anchoredPosition - sizeDelta * pivot;
}

glm::vec2 RectTransform::OffsetMax() const {
    return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMin(glm::vec2 value) {
    const glm::vec2 change = value - OffsetMin();
    sizeDelta -= change;
    // The pivot moves by its share of the change, which holds the upper-right corner still. With
    // size 100, pivot 0.5 and position 0, setting the minimum from -50 to -30 gives size 80 and
    // position 10, so the maximum stays 50.
    anchoredPosition += change * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    const glm::vec2 change = value - OffsetMax();
    sizeDelta += change;
    anchoredPosition += change * pivot;
}

glm::vec2 RectTransform::LocalScale() const {
    const glm::vec3 s = GetTransform().LocalScale();
    return {s.x, s.y};
}

RectTransform::Frame RectTransform::FrameOf(const GameObject& object) {
    // The RectTransform comes first; on a root canvas its ComputeFrame returns the canvas frame
    // anyway. An object with neither gives its children the screen in pixels, whatever lies above
    // it.
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) return rect->ComputeFrame();
    if (const Canvas* canvas = RootCanvasOn(object)) return CanvasFrame(*canvas);
    return ScreenFrame(object);
}

RectTransform::Frame RectTransform::ComputeFrame() const {
    const GameObject& object = GetGameObject();
    if (const Canvas* canvas = RootCanvasOn(object)) return CanvasFrame(*canvas);
    const Transform* parent = GetTransform().Parent();
    const Frame outer = parent != nullptr ? FrameOf(parent->GetGameObject()) : ScreenFrame(object);

    const glm::vec2 parentSize = outer.rect.Size();
    // In a parent 1080 wide, anchors 0 and 1 with a sizeDelta of -40 give a width of 1040.
    const glm::vec2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    const glm::vec2 anchorPoint = outer.rect.min + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
    Frame frame;
    // Uses the parent's scale only: the object's own scale acts about the pivot and must not move
    // it.
    frame.pivot = outer.pivot + outer.scale * (anchorPoint + anchoredPosition);
    frame.scale = outer.scale * LocalScale();
    frame.rect = {-pivot * size, (glm::vec2(1.0f) - pivot) * size};
    return frame;
}

UiRect RectTransform::Rect() const {
    return ComputeFrame().rect;
}

UiRect RectTransform::ScreenRect() const {
    const Frame f = ComputeFrame();
    const glm::vec2 a = f.pivot + f.scale * f.rect.min;
    const glm::vec2 b = f.pivot + f.scale * f.rect.max;
    // A negative scale swaps the corners, so they are sorted again.
    return {glm::min(a, b), glm::max(a, b)};
}

glm::vec2 RectTransform::ScreenPosition() const {
    return ComputeFrame().pivot;
}

void RectTransform::SetScreenPosition(glm::vec2 point) {
    const GameObject& object = GetGameObject();
    if (RootCanvasOn(object) != nullptr) return;  // driven by the screen
    const Transform* parent = GetTransform().Parent();
    const Frame outer = parent != nullptr ? FrameOf(parent->GetGameObject()) : ScreenFrame(object);
    // The inverse of the pivot step in ComputeFrame: 30 pixels under a parent scale of 2 are 15
    // units of anchoredPosition.
    const glm::vec2 change = point - ScreenPosition();
    // A parent scaled to nothing has no position to offer along that axis.
    if (outer.scale.x != 0.0f) anchoredPosition.x += change.x / outer.scale.x;
    if (outer.scale.y != 0.0f) anchoredPosition.y += change.y / outer.scale.y;
}

Canvas* RectTransform::GetCanvas() const {
    Canvas* root = nullptr;
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace bw
