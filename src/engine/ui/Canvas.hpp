#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/Behaviour.hpp"

namespace bw {

class Graphic;

// The root of a UI tree. An overlay canvas (the default) is drawn over the scene in screen space and
// takes the pointer; a world-space canvas is drawn inside the 3D scene in its transform's XY plane
// (facing where the transform faces), gets no pointer events, and measures its rectangle by its own
// RectTransform: sizeDelta in canvas units, which the transform's scale turns into metres (a speech
// bubble over a character). Overlay canvases are drawn by ascending
// sorting order (ties in hierarchy order); inside one, in hierarchy order: children after their
// parent, later siblings on top. A canvas below another canvas is part of that root's tree and has
// no order of its own.
//
// A root canvas covers the whole screen: its RectTransform, if it has one, is driven by the screen
// (its own anchors, size and position are ignored).
class Canvas final : public Behaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    int sortingOrder = 0;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;

    bool IsWorldSpace() const { return renderMode == RenderMode::WorldSpace; }

    // Screen pixels per canvas unit: from the CanvasScaler on this object, 1 without one. Always 1
    // in world space, where the transform does the scaling.
    float ScaleFactor() const;
    // The screen in canvas units; in world space the canvas's own sizeDelta.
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
