/*
 * Opens a two-leaf gate in timed steps and reports the thief's entries afterwards. OpenGate starts
 * everything at once and leaves two delayed calls behind: one frees the passage, the other ends
 * the swing and fixes the leaves in place. The opened flag separates the two phases, since hints
 * are given only before it is set and entries are reported only after.
 */
#include "game/actors/GateControllerSoviet.hpp"

#include <glm/vec3.hpp>

#include "engine/animation/AnimationPlayer.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Beacon.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "game/guards/SmileController.hpp"
#include "game/level/SceneDirector.hpp"

namespace bw {

namespace {

// Only the yaw is replaced, so a leaf keeps its authored tilt about the other two axes.
void SetYaw(GameObject* leaf, float yaw) {
    if (leaf == nullptr) return;
    Transform& t = leaf->GetTransform();
    glm::vec3 angles = t.LocalEulerAngles();
    angles.y = yaw;
    t.SetLocalEulerAngles(angles);
}

}  // namespace

// In Start rather than Awake, so that lights which play on their own Awake are stopped whatever the
// file order.
void GateControllerSoviet::Start() {
    sceneDirector = Engine::Current().FindObjectOfType<SceneDirector>();
    for (const Ref<ParticleEffect>& light : doorLights)
        if (ParticleEffect* effect = light.Get()) effect->Stop();
}

BoxCollider* GateControllerSoviet::GateCollider() const {
    return GetComponent<BoxCollider>();
}

void GateControllerSoviet::OpenGate() {
    // A second call would restart the timings and the lights of a gate that is already open.
    if (opened) return;
    opened = true;
    openAnimationPlaying = true;
    if (Beacon* beacon = GetComponent<Beacon>()) beacon->lit = true;
    // The gate's own box stops being solid at once, but openedDoorCollider still bars the way
    // until OpenCollider runs.
    if (BoxCollider* box = GateCollider()) box->SetTrigger(true);
    // A leaf without an animation player leaves its Ref empty; Update then skips it, and
    // EndOpenAnim still turns it to the open yaw.
    if (GameObject* leaf = leftDoor.Get()) leftDoorAnimation = leaf->GetComponent<AnimationPlayer>();
    if (GameObject* leaf = rightDoor.Get()) rightDoorAnimation = leaf->GetComponent<AnimationPlayer>();
    // Both delays count from this call, so the passage is free at 1 s while the leaves go on
    // swinging until 2 s.
    Invoke(&GateControllerSoviet::EndOpenAnim, kOpenAnimationSeconds);
    Invoke(&GateControllerSoviet::OpenCollider, kOpenColliderDelay);
    for (const Ref<ParticleEffect>& light : doorLights)
        if (ParticleEffect* effect = light.Get()) effect->Play();
    // The thief may be standing in the hint zone at this moment, and the hint about missing chests
    // no longer applies.
    if (SmileController* smile = smileController.Get()) smile->Hide();
}

void GateControllerSoviet::Update() {
    if (!openAnimationPlaying) return;
    // Play leaves a clip that is already running alone.
    if (AnimationPlayer* left = leftDoorAnimation.Get()) left->Play("DoorLeftOpen");
    if (AnimationPlayer* right = rightDoorAnimation.Get()) right->Play("DoorRightOpen");
}

void GateControllerSoviet::OpenCollider() {
    if (Collider* blocker = openedDoorCollider.Get()) blocker->SetEnabled(false);
}

void GateControllerSoviet::EndOpenAnim() {
    // Clearing the flag stops Update from asking for the clips again, which could turn the leaves
    // away from the yaw set below. The left value of -363 degrees is the same heading as -3.
    openAnimationPlaying = false;
    SetYaw(leftDoor.Get(), kLeftDoorOpenYaw);
    SetYaw(rightDoor.Get(), kRightDoorOpenYaw);
}

void GateControllerSoviet::OnTriggerEnter(Collider& other) {
    // While shut the box is solid; a trigger on the thief touching it is not an entry.
    if (!opened || !other.CompareTag("Player")) return;
    PlayerEnteredGateEvent.Raise();
}

void GateControllerSoviet::SmileZoneEnter() {
    if (opened) return;
    SceneDirector* director = sceneDirector.Get();
    // The hint is held back only when a director confirms that the gate may be entered; with no
    // director found, it is shown.
    if (director != nullptr && director->CanEnterGate()) return;
    if (SmileController* smile = smileController.Get()) smile->ShowSmile("chest");
}

void GateControllerSoviet::SmileZoneExit() {
    // Hides without checking opened, so leaving the zone also clears a hint that was shown before
    // the gate opened.
    if (SmileController* smile = smileController.Get()) smile->Hide();
}

void GateControllerSoviet::Register(ComponentRegistry& registry) {
    // The base is registered first because Base<GateController>() below refers to it. Its own
    // guard makes a repeated call return at once.
    GateController::Register(registry);
    if (registry.Contains("GateControllerSoviet")) return;
    registry.Register<GateControllerSoviet>("GateControllerSoviet")
        .Base<GateController>()
        .Field("smileController", &GateControllerSoviet::smileController)
        .Field("openedDoorCollider", &GateControllerSoviet::openedDoorCollider)
        .Field("leftDoor", &GateControllerSoviet::leftDoor)
        .Field("rightDoor", &GateControllerSoviet::rightDoor)
        .Field("doorLights", &GateControllerSoviet::doorLights)
        .Operation("OpenCollider", &GateControllerSoviet::OpenCollider)
        .Operation("EndOpenAnim", &GateControllerSoviet::EndOpenAnim)
        .Operation("SmileZoneEnter", &GateControllerSoviet::SmileZoneEnter)
        .Operation("SmileZoneExit", &GateControllerSoviet::SmileZoneExit);
}

}  // namespace bw
