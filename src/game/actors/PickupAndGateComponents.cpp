/*
 * Makes the pickup and gate types known to the registry, so that scenes can fill their fields and
 * call their operations by name. Types with a Register of their own are delegated to it; the other
 * two are described here, each behind a Contains check so that a repeated call does not register
 * it twice.
 */
#include "game/actors/PickupAndGateComponents.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/actors/ChestController.hpp"
#include "game/actors/GateControllerSoviet.hpp"
#include "game/actors/RotableItem.hpp"
#include "game/guards/SmileController.hpp"

namespace bw {

void RegisterPickupAndGateComponents(ComponentRegistry& registry) {
    // The gate names its emote bubble, so the bubble's type must be known here too.
    SmileController::Register(registry);
    // RotableItem declares no Register, so its scene fields are listed here; flight state such as
    // collecting is left out.
    if (!registry.Contains("RotableItem")) {
        registry.Register<RotableItem>("RotableItem")
            .Field("name", &RotableItem::name)
            .Field("moveSpeed", &RotableItem::moveSpeed);
    }
    if (!registry.Contains("ChestController")) {
        registry.Register<ChestController>("ChestController")
            .Field("collider", &ChestController::collider)
            .Field("name", &ChestController::name)
            .Field("openSound", &ChestController::openSound)
            .Field("moveSpeed", &ChestController::moveSpeed)
            .Operation("ChestOpenAnimComplete", &ChestController::ChestOpenAnimComplete);
    }
    GateControllerSoviet::Register(registry);
}

}  // namespace bw
