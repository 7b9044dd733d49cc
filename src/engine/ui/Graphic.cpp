/*
 * Finds the canvas and tests pointer hits through the RectTransform on the graphic's own object;
 * without one there is no canvas and no hit.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace bw {

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr ? rect->GetCanvas() : nullptr;
}

bool Graphic::IsRaycastHit(glm::vec2 point) const {
    if (!raycastTarget || !IsActiveAndEnabled() || IsDestroyRequested()) return false;
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr && rect->ContainsScreenPoint(point);
}

}  // namespace bw
