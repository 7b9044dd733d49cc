/*
 * Shifts one menu page sideways by a whole number of page widths.
 */
#include "game/menu/MenuTabletFix.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/ui/RectTransform.hpp"

namespace bw {

void MenuTabletFix::Fix(float size) {
    RectTransform* rect = objRect.Get();
    if (rect == nullptr) return;
    const glm::vec2 offset(static_cast<float>(screenId) * size, 0.0f);
    // Giving both corners the same offset moves the page without resizing it. With screenId 2 and
    // a size of 800, both become (1600, 0).
    rect->SetOffsetMin(offset);
    rect->SetOffsetMax(offset);
}

void MenuTabletFix::Register(ComponentRegistry& registry) {
    if (registry.Contains("MenuTabletFix")) return;
    registry.Register<MenuTabletFix>("MenuTabletFix")
        .Field("screenId", &MenuTabletFix::screenId)
        .Field("objRect", &MenuTabletFix::objRect);
}

}  // namespace bw
