/*
 * Turns pointer positions into a value and the value into anchors of the fill and handle
 * rectangles. Pointer events go through FollowPointer and SetNormalizedValue to SetValue, and
 * every value is passed through Fit before it is stored in value_. Anchors are rewritten only when
 * the stored value changes, or once in Awake.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace bw {

namespace {

// Gives nullptr for a missing rectangle, a root object or a parent without a RectTransform, which
// lets FollowPointer try its next candidate.
const RectTransform* ParentRect(const RectTransform* rect) {
    if (rect == nullptr) return nullptr;
    const Transform* parent = rect->GetTransform().Parent();
    return parent != nullptr ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

}  // namespace

float Slider::Fit(float value) const {
    // Sorting the ends allows a range that runs downwards; std::clamp requires its low bound not
    // to exceed the high one.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp unchanged and then differ from itself in Set.
    if (std::isnan(value)) value = lo;
    value = std::clamp(value, lo, hi);
    return wholeNumbers ? std::round(value) : value;
}

bool Slider::Set(float value) {
    const float fitted = Fit(value);
    // Compares after fitting, so with wholeNumbers a drag from 3.1 to 3.4 stays at 3 and raises no
    // event.
    if (fitted == value_) return false;
    value_ = fitted;
    UpdateVisuals();
    return true;
}

void Slider::SetValue(float value) {
    if (Set(value)) onValueChanged.Raise(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below.
    if (minValue == maxValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::Awake() {
    // Scene loading may have written value_ directly. The anchors are set even if fitting changes
    // nothing, and no event is raised.
    value_ = Fit(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // Reversed directions grow from the far end: at n = 0.25 the fill spans 0.75 to 1 and the
        // handle sits at 0.75.
        fill->anchorMin[axis] = Reversed() ? 1.0f - n : 0.0f;
        fill->anchorMax[axis] = Reversed() ? 1.0f : n;
    }
    if (RectTransform* handle = handleRect.Get())
        handle->anchorMin[axis] = handle->anchorMax[axis] = Reversed() ? 1.0f - n : n;
}

void Slider::FollowPointer(const PointerEvent& event) {
    if (!interactable) return;
    // The parent is measured because the handle and fill themselves move with the value.
    const RectTransform* track = ParentRect(handleRect.Get());
    if (track == nullptr) track = ParentRect(fillRect.Get());
    if (track == nullptr) track = GetComponent<RectTransform>();
    if (track == nullptr) return;
    const UiRect rect = track->ScreenRect();
    const int axis = Axis();
    const float length = rect.Size()[axis];
    if (length <= 0.0f) return;
    // On a track 200 pixels long starting at 100, a pointer at 150 gives 0.25, or 0.75 after
    // reversal.
    const float n = std::clamp((event.position[axis] - rect.min[axis]) / length, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    FollowPointer(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    FollowPointer(event);
}

}  // namespace bw
