/*
 * Holds the box's side of the hiding cycle: whether it can be taken, its marker and the effect of
 * the jump out. It does not re-arm itself on exit; Exited only sets a flag on the zone, and the
 * zone calls ResetEnterZone when the thief walks off it.
 */
#include "game/actors/HideBox.hpp"

#include <glm/vec3.hpp>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/Euler.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/scene/Template.hpp"
#include "game/actors/HideBoxZone.hpp"
#include "game/actors/PlayerControls.hpp"

namespace bw {

namespace {
constexpr float kSlamHeight = 0.2f;
}

void HideBox::EnterBox(PlayerControls& player) {
    // Cleared before the jump starts, so the zone's trigger finds the box taken and does not send
    // the thief in a second time.
    canEnter = false;
    player.JumpIntoBox(*this);
}

void HideBox::Entered() {
    if (ParticleEffect* marker = enterParticle.Get()) marker->Stop();
}

void HideBox::Exited() {
    HideBoxZone* zone = hideBoxZone.Get();
    if (zone == nullptr) return;
    // This comes before the exitSlam test, because a box without a landing effect must still be
    // re-armed. Without a zone, nothing here leads to the re-arming.
    zone->exitTriggerEnabled = true;
    if (!exitSlam) return;
    const glm::vec3 landing = zone->GetTransform().Position();
    // The slam effect is authored lying flat on the floor, hence the quarter turn about X.
    exitSlam->Instantiate(GetGameObject().GetEngine(), glm::vec3(landing.x, kSlamHeight, landing.z),
                          EulerToQuat(glm::vec3(-90.0f, 0.0f, 0.0f)));
}

void HideBox::ResetEnterZone() {
    canEnter = true;
    if (ParticleEffect* marker = enterParticle.Get()) {
        // Stopping first lets the marker start over even if it is still playing.
        marker->Stop();
        marker->Play();
    }
}

void HideBox::Register(ComponentRegistry& registry) {
    if (registry.Contains("HideBox")) return;
    registry.Register<HideBox>("HideBox")
        .Field("hideBoxZone", &HideBox::hideBoxZone)
        .Field("enterParticle", &HideBox::enterParticle)
        .Field("exitSlam", &HideBox::exitSlam)
        .Operation("Entered", &HideBox::Entered)
        .Operation("Exited", &HideBox::Exited)
        .Operation("ResetEnterZone", &HideBox::ResetEnterZone);
}

}  // namespace bw
