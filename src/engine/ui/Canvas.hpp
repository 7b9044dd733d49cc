#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/Behaviour.hpp"

namespace bw {

class Graphic;

// The root of a UI tree, drawn over the scene in screen space. Canvases are drawn by ascending
// sorting order (ties in hierarchy order); inside one, in hierarchy order: children after their
// parent, later siblings on top. A canvas below another canvas is part of that root's tree and has
// no order of its own.
//
// A root canvas covers the whole screen: its RectTransform, if it has one, is driven by the screen
// (its own anchors, size and position are ignored).
class Canvas final : public Behaviour {
public:
    int sortingOrder = 0;

    // Screen pixels per canvas unit: from the CanvasScaler on this object, 1 without one.
    float ScaleFactor() const;
    // The screen in canvas units.
    glm::vec2 Size() const;
    glm::vec2 ScreenSize() const;

    // Whether no canvas is above this one.
    bool IsRootCanvas() const;

    // Appends the graphics drawn by this canvas, back to front: those active and enabled on objects
    // active in the hierarchy. Drawing and pointer hit tests both follow this order.
    void CollectGraphics(std::vector<Graphic*>& out) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bw
