/*
 * Registers the player, door, gate, hiding and camera component types, plus two guard types that
 * these refer to. Each call hands the registry to one class, which adds its own name, fields and
 * operations. Classes such as DoorController and Chest first ask the registry whether their name
 * is present and return if so, which is what makes a repeated call harmless. A new type added here
 * needs the same check.
 */
#include "game/actors/ActorComponents.hpp"

#include "game/actors/CameraFollowPlayer.hpp"
#include "game/actors/Chest.hpp"
#include "game/actors/Controller.hpp"
#include "game/actors/DoorController.hpp"
#include "game/actors/DoorSmileController.hpp"
#include "game/actors/DoorTooltipController.hpp"
#include "game/actors/DropBoxDrop.hpp"
#include "game/actors/FaceCamera_Late.hpp"
#include "game/actors/FloorButton.hpp"
#include "game/actors/GateControllerSoviet.hpp"
#include "game/actors/HideBox.hpp"
#include "game/actors/HideBoxZone.hpp"
#include "game/actors/HideSkin.hpp"
#include "game/actors/LaserDoorController.hpp"
#include "game/actors/MedkitDrop.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/actors/SmokeZone.hpp"
#include "game/actors/SwitchPlayerSkin.hpp"
#include "game/guards/LaserStand.hpp"
#include "game/guards/SmileController.hpp"

namespace bw {

void RegisterActorComponents(ComponentRegistry& registry) {
    // The player, doors and gates name emote bubbles and buttons name laser barriers, so those types
    // must be known here too.
    SmileController::Register(registry);
    LaserStand::Register(registry);
    HideSkin::Register(registry);
    HideBox::Register(registry);
    HideBoxZone::Register(registry);
    SmokeZone::Register(registry);
    PlayerControls::Register(registry);
    Chest::Register(registry);
    MedkitDrop::Register(registry);
    DropBoxDrop::Register(registry);
    GateControllerSoviet::Register(registry);
    DoorController::Register(registry);
    // The two hint zones hold references to DoorController and GateControllerSoviet, both of which
    // are registered just above them.
    DoorSmileController::Register(registry);
    DoorTooltipController::Register(registry);
    LaserDoorController::Register(registry);
    FloorButton::Register(registry);
    CameraFollowPlayer::Register(registry);
    FaceCamera_Late::Register(registry);
    SwitchPlayerSkin::Register(registry);
    Controller::Register(registry);
}

}  // namespace bw
