/*
 * Turns a held pointer, or the input axes when none holds the stick, into one deflection that both
 * the reported values and the handle position come from. The pointer that went down first owns the
 * stick through heldBy_ until it comes up or the component is disabled, and events from other
 * pointers are ignored meanwhile. LateUpdate moves the handle for the input axes and switches the
 * stick's visibility; during a hold, OnDrag places the handle.
 */
#include "engine/ui/FixedJoystick.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/input/Input.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace bw {

void FixedJoystick::Awake() {
    if (!background) background = GetComponent<RectTransform>();
    if (!handle && GetTransform().ChildCount() > 0)
        handle = GetTransform().GetChild(0).GetGameObject().GetComponent<RectTransform>();
    if (!background)
        DebugLog::Warning("FixedJoystick \"{}\" has no background RectTransform; pointers cannot move it",
                          GetGameObject().Name());
}

glm::vec2 FixedJoystick::Shape(glm::vec2 raw) const {
    if (axisOptions == AxisOptions::Horizontal) raw.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) raw.x = 0.0f;
    const float magnitude = glm::length(raw);
    // The deflection is not rescaled past the dead zone: with 0.2, a length of 0.19 reads 0 and
    // 0.21 stays 0.21. The negated test sends NaN to 0 too.
    if (!(magnitude > deadZone)) return glm::vec2(0.0f);
    // Two keys held together give (1, 1), which becomes about (0.71, 0.71).
    return magnitude > 1.0f ? raw / magnitude : raw;
}

glm::vec2 FixedJoystick::Deflection() const {
    if (!IsActiveAndEnabled()) return glm::vec2(0.0f);
    if (heldBy_) return pointerDeflection_;
    const Input& input = Input::Of(GetGameObject().GetEngine());
    return Shape({input.GetAxisRaw("Horizontal"), input.GetAxisRaw("Vertical")});
}

float FixedJoystick::Snap(float value, bool horizontal, glm::vec2 deflection) const {
    // Past this check the deflection has some length, so the normalize below does not divide by
    // zero.
    if (value == 0.0f) return 0.0f;
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    if (axisOptions != AxisOptions::Both) return sign;
    // Eight sectors of 45° around the stick: an axis reads 0 in the two sectors across it.
    const float angle = glm::degrees(std::acos(std::clamp(glm::normalize(deflection).y, -1.0f, 1.0f)));
    if (horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
    return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
}

float FixedJoystick::Horizontal() const {
    const glm::vec2 d = Deflection();
    return snapX ? Snap(d.x, true, d) : d.x;
}

float FixedJoystick::Vertical() const {
    const glm::vec2 d = Deflection();
    return snapY ? Snap(d.y, false, d) : d.y;
}

void FixedJoystick::PlaceHandle(glm::vec2 deflection) {
    RectTransform* h = handle.Get();
    const RectTransform* bg = background.Get();
    if (h == nullptr || bg == nullptr) return;
    // On a background 200 units wide, a deflection of 0.5 with handleRange 1 moves the handle 50
    // units.
    h->anchoredPosition = deflection * bg->Rect().Size() * 0.5f * handleRange;
}

void FixedJoystick::LateUpdate() {
    if (!heldBy_) PlaceHandle(Deflection());
    const bool hide =
        hideWhileKeysDrive && !heldBy_ && Input::Of(GetGameObject().GetEngine()).KeysDriveLast();
    // Called on a change only: hiding twice would store the alpha of 0 as the one to restore.
    if (hide != hidden_) SetHidden(hide);
}

void FixedJoystick::SetHidden(bool hide) {
    hidden_ = hide;
    // Made see-through rather than switched off, so that the first press on it still takes it.
    for (Ref<RectTransform> part : {background, handle}) {
        const RectTransform* rect = part.Get();
        if (rect == nullptr) continue;
        Image* image = rect->GetGameObject().GetComponent<Image>();
        if (image == nullptr) continue;
        const bool isHandle = part.Get() == handle.Get();
        float& alpha = isHandle ? handleAlpha_ : backgroundAlpha_;
        if (hide) {
            alpha = image->color.a;
            image->color.a = 0.0f;
        } else {
            image->color.a = alpha;
        }
    }
}

void FixedJoystick::OnDisable() {
    // With no holder left, later drag and up events of the old pointer match nothing and are
    // ignored.
    heldBy_.reset();
    pointerDeflection_ = glm::vec2(0.0f);
    PlaceHandle(pointerDeflection_);
}

void FixedJoystick::OnPointerDown(const PointerEvent& event) {
    if (heldBy_) return;  // another finger has it
    heldBy_ = event.pointerId;
    OnDrag(event);
}

void FixedJoystick::OnDrag(const PointerEvent& event) {
    // An empty heldBy_ differs from every id, so this also drops drags when nobody holds the
    // stick.
    if (heldBy_ != event.pointerId) return;
    const RectTransform* bg = background.Get();
    if (bg == nullptr) return;
    const UiRect area = bg->ScreenRect();
    const glm::vec2 radius = area.Size() * 0.5f;
    if (!(radius.x > 0.0f && radius.y > 0.0f)) return;
    // Both the position and the area are in screen pixels, so canvas scale cancels out: 50 pixels
    // right of the centre of a 200 pixel wide area is 0.5.
    pointerDeflection_ = Shape((event.position - area.Center()) / radius);
    PlaceHandle(pointerDeflection_);
}

void FixedJoystick::OnPointerUp(const PointerEvent& event) {
    if (heldBy_ != event.pointerId) return;
    heldBy_.reset();
    pointerDeflection_ = glm::vec2(0.0f);
    PlaceHandle(pointerDeflection_);
}

}  // namespace bw
