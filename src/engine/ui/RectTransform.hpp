#pragma once

#include <glm/vec2.hpp>

#include "engine/object/Component.hpp"
#include "engine/ui/UiRect.hpp"

namespace bw {

class Canvas;
class GameObject;

// The rectangle of a UI object, laid out inside its parent's rectangle. It sits next to the object's
// Transform, whose local scale (x, y) scales the rectangle about its pivot; rotation is not applied.
//
// The anchors are fractions of the parent's rectangle (0, 0 its bottom left, 1, 1 its top right).
// With both anchors at one point the rectangle is `sizeDelta` big; with anchors apart it stretches
// with the parent and `sizeDelta` is how much bigger than the anchored area it is. The pivot (a
// fraction of the own rectangle) is placed `anchoredPosition` away from the point it would have
// between the anchors. Units are those of the parent (canvas units under an unscaled parent).
//
// The parent rectangle is the parent object's RectTransform, or the canvas (the whole screen in
// canvas units) when the parent is a root canvas without one, or the screen in pixels when there is
// neither.
class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The lower-left and upper-right corners relative to the anchors; setting one keeps the other.
    glm::vec2 OffsetMin() const;
    void SetOffsetMin(glm::vec2 value);
    glm::vec2 OffsetMax() const;
    void SetOffsetMax(glm::vec2 value);

    glm::vec2 LocalScale() const;

    // In own units, relative to the pivot: a 200 × 100 rectangle with the pivot at its centre is
    // (-100, -50) .. (100, 50).
    UiRect Rect() const;
    // In screen pixels (origin at the bottom left), through every parent up to the canvas.
    UiRect ScreenRect() const;
    bool ContainsScreenPoint(glm::vec2 point) const { return ScreenRect().Contains(point); }
    // The pivot in screen pixels; setting it moves anchoredPosition.
    glm::vec2 ScreenPosition() const;
    void SetScreenPosition(glm::vec2 point);

    // The root canvas this object is drawn by; nullptr outside any canvas.
    Canvas* GetCanvas() const;

    // Where an object's rectangle is on screen: its pivot in pixels, pixels per own unit and the
    // rectangle in own units around the pivot.
    struct Frame {
        glm::vec2 pivot{0.0f};
        glm::vec2 scale{1.0f};
        UiRect rect;
    };
    Frame ComputeFrame() const;
    // The frame children of `object` are laid out in (see the class comment).
    static Frame FrameOf(const GameObject& object);
};

}  // namespace bw
