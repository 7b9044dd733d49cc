/*
 * Turns a finished sideways drag into a page change by the PanelHolder found at start. Nothing
 * happens until the finger lifts.
 */
#include "game/menu/PanelLR.hpp"

#include <cmath>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/PointerEvent.hpp"
#include "engine/ui/Screen.hpp"
#include "game/menu/PanelHolder.hpp"

namespace bw {

void PanelLR::Start() {
    ph = GetGameObject().GetEngine().FindObjectOfType<PanelHolder>();
}

void PanelLR::OnBeginDrag(const PointerEvent& /*event*/) {}
void PanelLR::OnDrag(const PointerEvent& /*event*/) {}

void PanelLR::OnEndDrag(const PointerEvent& event) {
    if (disableDrag) return;
    PanelHolder* holder = ph.Get();
    if (holder == nullptr) return;
    const float w = static_cast<float>(Screen::Of(GetGameObject().GetEngine()).Width());
    const float f = (event.pressPosition.x - event.position.x) / w;
    // A finger going right gives a negative value and so the page on the left. From x 200 to 500
    // on a width of 1000, f is -0.3 and TrySwipe receives true.
    if (std::abs(f) >= kSwipeFraction) holder->TrySwipe(f < 0);
}

void PanelLR::Register(ComponentRegistry& registry) {
    if (registry.Contains("PanelLR")) return;
    registry.Register<PanelLR>("PanelLR").Field("disableDrag", &PanelLR::disableDrag);
}

}  // namespace bw
