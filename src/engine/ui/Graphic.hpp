#pragma once

#include <glm/vec2.hpp>

#include "engine/math/Color.hpp"
#include "engine/object/Behaviour.hpp"

namespace bw {

class Canvas;
class RectTransform;

// Something a canvas draws in its object's rectangle (an image or a text). Graphics that are
// raycast targets catch the pointer: a tap goes to the top-most one under it.
class Graphic : public Behaviour {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const;
    // The root canvas drawing it; nullptr outside any canvas.
    Canvas* GetCanvas() const;

    // Whether a pointer at `point` (screen pixels) lands on this graphic: it is drawn, is a raycast
    // target and has a RectTransform whose screen rectangle holds the point.
    bool IsRaycastHit(glm::vec2 point) const;

protected:
    Graphic() = default;
};

}  // namespace bw
