/*
 * Forwards the thief's entry and exit to the linked gate, which decides what to show. Other
 * colliders are ignored, and without a gate nothing happens.
 */
#include "game/actors/DoorTooltipController.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/physics/Collider.hpp"
#include "game/actors/GateControllerSoviet.hpp"

namespace bw {

void DoorTooltipController::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (GateControllerSoviet* gate = gateController.Get()) gate->SmileZoneEnter();
}

void DoorTooltipController::OnTriggerExit(Collider& other) {
    // The same tag test as on entry, so another body leaving cannot end the hint while the thief
    // is still inside.
    if (!other.CompareTag("Player")) return;
    if (GateControllerSoviet* gate = gateController.Get()) gate->SmileZoneExit();
}

void DoorTooltipController::Register(ComponentRegistry& registry) {
    if (registry.Contains("DoorTooltipController")) return;
    registry.Register<DoorTooltipController>("DoorTooltipController")
        .Field("gateController", &DoorTooltipController::gateController);
}

}  // namespace bw
