/*
 * Swaps a RectTransform between its authored placement, saved on Awake, and the landscape one
 * whenever the canvas changes shape.
 */
#include "engine/ui/OrientationLayout.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace bw {

void OrientationLayout::Awake() {
    // Saved before Apply, which may overwrite these values at once on a landscape screen.
    if (const RectTransform* rect = GetComponent<RectTransform>()) {
        portraitAnchorMin_ = rect->anchorMin;
        portraitAnchorMax_ = rect->anchorMax;
        portraitPivot_ = rect->pivot;
        portraitPosition_ = rect->anchoredPosition;
        portraitSize_ = rect->sizeDelta;
    }
    Apply();
}

void OrientationLayout::Apply() {
    RectTransform* rect = GetComponent<RectTransform>();
    const Canvas* canvas = rect != nullptr ? rect->GetCanvas() : nullptr;
    if (canvas == nullptr) return;
    const glm::vec2 size = canvas->Size();
    // A square canvas counts as portrait.
    const bool landscape = size.x > size.y;
    // Writes only on a flip, so other changes to the rectangle last until the next one. As
    // landscape_ starts false, a portrait start writes nothing.
    if (landscape == landscape_) return;
    landscape_ = landscape;
    if (landscape) {
        rect->anchorMin = landscapeAnchorMin;
        rect->anchorMax = landscapeAnchorMax;
        rect->pivot = landscapePivot;
        rect->anchoredPosition = landscapeAnchoredPosition;
        if (landscapeSizeDelta != glm::vec2(0.0f)) rect->sizeDelta = landscapeSizeDelta;
    } else {
        rect->anchorMin = portraitAnchorMin_;
        rect->anchorMax = portraitAnchorMax_;
        rect->pivot = portraitPivot_;
        rect->anchoredPosition = portraitPosition_;
        rect->sizeDelta = portraitSize_;
    }
}

}  // namespace bw
