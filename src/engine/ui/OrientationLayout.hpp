#pragma once

#include <glm/vec2.hpp>

#include "engine/object/Behaviour.hpp"

namespace bw {

class ComponentRegistry;

// A second placement of a UI object for screens wider than tall: while its canvas is landscape the
// object's RectTransform takes the landscape anchors, pivot, position and size; in portrait it has
// the ones it was authored with. The on-screen stick moves to the bottom-left corner this way, where
// a thumb holds a phone on its side and where it covers less of the level.
class OrientationLayout final : public Behaviour {
public:
    glm::vec2 landscapeAnchorMin{0.5f, 0.5f};
    glm::vec2 landscapeAnchorMax{0.5f, 0.5f};
    glm::vec2 landscapePivot{0.5f, 0.5f};
    glm::vec2 landscapeAnchoredPosition{0.0f, 0.0f};
    // Zero keeps the portrait size.
    glm::vec2 landscapeSizeDelta{0.0f, 0.0f};

    bool IsLandscape() const { return landscape_; }
    // Places the object for the canvas's current shape (also done every frame after the Updates).
    void Apply();

    void Awake() override;
    void LateUpdate() override { Apply(); }

private:
    bool landscape_ = false;
    glm::vec2 portraitAnchorMin_{0.5f}, portraitAnchorMax_{0.5f}, portraitPivot_{0.5f};
    glm::vec2 portraitPosition_{0.0f}, portraitSize_{0.0f};
};

}  // namespace bw
