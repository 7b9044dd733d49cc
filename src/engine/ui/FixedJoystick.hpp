#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/ui/IDragHandler.hpp"
#include "engine/ui/IPointerDownHandler.hpp"
#include "engine/ui/IPointerUpHandler.hpp"

namespace bw {

class RectTransform;

// The on-screen stick: a background image with a handle child. Pressing or dragging on the
// background moves the handle (at most handleRange × the background's half size from its centre)
// and sets the values; letting go returns both to 0. While no pointer holds it, the keyboard (WASD,
// arrows) and the gamepad's left stick drive the same values, diagonals at length 1.
//
// Values are in -1..1: a deflection inside deadZone (a fraction of the radius) reads 0 on both
// axes; axisOptions keeps one axis only; snapX / snapY round that axis to -1, 0 or 1 (with both axes
// in use, by eight directions). The handle is placed by its anchoredPosition, so anchor it at the
// centre of the background.
class FixedJoystick final : public Behaviour,
                            public IPointerDownHandler,
                            public IDragHandler,
                            public IPointerUpHandler {
public:
    enum class AxisOptions { Both, Horizontal, Vertical };

    float handleRange = 1.0f;
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    Ref<RectTransform> background;  // this object's RectTransform when left empty
    Ref<RectTransform> handle;      // the first child's RectTransform when left empty
    // While the keys or the gamepad moved the thief last, the stick is not drawn (it still takes a
    // press); a press of the mouse or a finger shows it again.
    bool hideWhileKeysDrive = true;

    float Horizontal() const;
    float Vertical() const;
    glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }
    // Whether a pointer holds the stick.
    bool IsHeld() const { return heldBy_.has_value(); }
    bool IsHidden() const { return hidden_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    bool UsesDragThreshold() const override { return false; }

private:
    // The deflection before snapping: the pointer's, or else the keys' and stick's.
    glm::vec2 Deflection() const;
    glm::vec2 Shape(glm::vec2 raw) const;
    float Snap(float value, bool horizontal, glm::vec2 deflection) const;
    void PlaceHandle(glm::vec2 deflection);
    void SetHidden(bool hide);

    std::optional<int> heldBy_;
    glm::vec2 pointerDeflection_{0.0f};
    bool hidden_ = false;
    float backgroundAlpha_ = 1.0f;
    float handleAlpha_ = 1.0f;
};

}  // namespace bw
