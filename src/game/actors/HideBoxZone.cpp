/*
 * Decides what happens when the thief enters or leaves the area in front of a hiding box. An entry
 * ends in a jump, a refusal with an emote, or nothing if the box is taken. Two flags carry the
 * outcome over to the exit: one says an emote has to be hidden, the other that the box has to be
 * re-armed.
 */
#include "game/actors/HideBoxZone.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "game/actors/HideBox.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/guards/SmileController.hpp"
#include "game/level/SceneDirector.hpp"

namespace bw {

namespace {

SmileController* PlayerSmile(const SceneDirector& director) {
    PlayerControls* player = director.playerControls.Get();
    return player != nullptr ? player->smileController.Get() : nullptr;
}

}  // namespace

void HideBoxZone::Awake() {
    sceneDirector = GetGameObject().GetEngine().FindObjectOfType<SceneDirector>();
}

void HideBoxZone::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    HideBox* box = hideBox.Get();
    // The box is still taken when the thief jumps out onto this zone, so the landing does not send
    // it straight back in.
    if (box == nullptr || !box->canEnter) return;
    SceneDirector* director = sceneDirector.Get();
    if (director == nullptr) return;
    if (director->CheckAlarm()) {
        // Refused once per visit: staying in the zone does not retry.
        if (SmileController* smile = PlayerSmile(*director)) smile->ShowSmile("alarm");
        disallowedEnter = true;
        return;
    }
    // The collider may sit on a child of the thief's object.
    PlayerControls* player = other.GetGameObject().GetComponentInParent<PlayerControls>();
    // Falls back to the director's player if the collider has no PlayerControls on its object or
    // above it.
    if (player == nullptr) player = director->playerControls.Get();
    if (player == nullptr) return;
    box->canEnter = false;
    player->JumpIntoBox(*box);
}

void HideBoxZone::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Only a refusal made here is cleared, so an ordinary exit does not hide an emote shown for
    // another reason.
    if (disallowedEnter) {
        if (SceneDirector* director = sceneDirector.Get())
            if (SmileController* smile = PlayerSmile(*director)) smile->Hide();
        disallowedEnter = false;
    }
    // The flag is set only by HideBox::Exited. If the thief leaves the trigger while jumping in,
    // it is still false and the box stays taken; the walk away after jumping out finds it true and
    // uses it up.
    if (exitTriggerEnabled) {
        exitTriggerEnabled = false;
        if (HideBox* box = hideBox.Get()) box->ResetEnterZone();
    }
}

void HideBoxZone::Register(ComponentRegistry& registry) {
    if (registry.Contains("HideBoxZone")) return;
    registry.Register<HideBoxZone>("HideBoxZone").Field("hideBox", &HideBoxZone::hideBox);
}

}  // namespace bw
