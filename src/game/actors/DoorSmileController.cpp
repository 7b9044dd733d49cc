/*
 * Passes the thief's entry and exit on to the linked door, and ignores colliders not tagged
 * "Player". The zone keeps no state; whether the door opens or shows its emote is decided in
 * DoorController.
 */
#include "game/actors/DoorSmileController.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/physics/Collider.hpp"
#include "game/actors/DoorController.hpp"
#include "game/actors/PlayerControls.hpp"

namespace bw {

void DoorSmileController::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    DoorController* door = doorController.Get();
    if (door == nullptr) return;
    // The touching collider may sit on a child of the thief, so parents are searched too; failing
    // that, the player the door found in its Awake is used.
    const PlayerControls* thief = other.GetGameObject().GetComponentInParent<PlayerControls>();
    if (thief == nullptr) thief = door->playerControls.Get();
    if (thief == nullptr) return;
    door->HelpSmileZoneEnter(thief->keysInventory);
}

void DoorSmileController::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (DoorController* door = doorController.Get()) door->HelpSmileZoneExit();
}

void DoorSmileController::Register(ComponentRegistry& registry) {
    if (registry.Contains("DoorSmileController")) return;
    registry.Register<DoorSmileController>("DoorSmileController")
        .Field("doorController", &DoorSmileController::doorController);
}

}  // namespace bw
