#include "game/actors/PickupAndGateComponents.hpp"

#include "engine/animation/AnimationPlayer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "game/actors/ChestController.hpp"
#include "game/actors/GateController.hpp"
#include "game/actors/RotableItem.hpp"
#include "game/guards/SmileController.hpp"

namespace bw {

void RegisterPickupAndGateComponents(ComponentRegistry& registry) {
    // The gate names its emote bubble, so the bubble's type must be known here too.
    SmileController::Register(registry);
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
    if (!registry.Contains("GateController")) {
        registry.Register<GateController>("GateController")
            .Field("smileController", &GateController::smileController)
            .Field("openedDoorCollider", &GateController::openedDoorCollider)
            .Field("leftDoor", &GateController::leftDoor)
            .Field("rightDoor", &GateController::rightDoor)
            .Field("doorLights", &GateController::doorLights)
            .Operation("OpenGate", &GateController::OpenGate)
            .Operation("OpenCollider", &GateController::OpenCollider)
            .Operation("EndOpenAnim", &GateController::EndOpenAnim)
            .Operation("SmileZoneEnter", &GateController::SmileZoneEnter)
            .Operation("SmileZoneExit", &GateController::SmileZoneExit);
    }
}

}  // namespace bw
