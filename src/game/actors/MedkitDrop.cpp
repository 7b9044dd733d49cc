/*
 * Carries a dropped medkit from its throw to its pickup. Start launches the body, Update watches
 * for the ground and later steers toward the thief, and the trigger handler ends it. The stages
 * are kept in isFalled, isFollowingPlayer and used, which this code only turns from false to true,
 * so none of them runs twice.
 */
#include "game/actors/MedkitDrop.hpp"

#include <glm/geometric.hpp>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/ForceMode.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/util/Random.hpp"
#include "game/actors/DropThrow.hpp"
#include "game/actors/PlayerControls.hpp"

namespace bw {

void MedkitDrop::Awake() {
    rb = GetComponent<Rigidbody>();
}

void MedkitDrop::Start() {
    DropThrow::Launch(GetGameObject(), rb.Get(), healthKitDropRadius, healthKitDropTime);
    if (Rigidbody* body = rb.Get())
        body->AddRelativeTorque(glm::vec3(0.0f, 0.0f, Random::Global().Range(kSpinMin, kSpinMax)),
                                ForceMode::Impulse);
}

void MedkitDrop::Update() {
    // The landing is judged by world height 0, not by a collision; isFalled keeps later frames
    // from queuing FollowPlayer again.
    if (!isFalled && GetTransform().Position().y <= 0.0f) {
        isFalled = true;
        DropThrow::Land(GetGameObject(), rb.Get(), dropDust);
        Invoke(&MedkitDrop::FollowPlayer, kWaitBeforeHoming);
    }
    if (!isFollowingPlayer) return;
    Rigidbody* body = rb.Get();
    const PlayerControls* thief = finalDestination.Get();
    if (body == nullptr || thief == nullptr) return;
    // Aims one unit above the thief's position. The vector is not normalized, so the pull grows
    // with distance: 2 units away gives a force of 80.
    const glm::vec3 d =
        thief->GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f) - GetTransform().Position();
    body->AddForce(kHomingForce * d);
    // The speed stays fixed; the force only turns the direction over the next physics steps.
    const glm::vec3 v = body->Velocity();
    const float speed = glm::length(v);
    // With the default speed a velocity of (0, 0, 2) becomes (0, 0, 6.4). A body almost at rest
    // has no direction to scale, so it gets zero instead of a division by nearly nothing.
    body->SetVelocity(speed > 1e-5f ? v / speed * medkitToTargetSpeed : glm::vec3(0.0f));
}

void MedkitDrop::OnTriggerEnter(Collider& other) {
    if (!isFollowingPlayer || !other.CompareTag("Player") || used) return;
    used = true;
    OnTargetArrived();
}

void MedkitDrop::OnTargetArrived() {
    GetGameObject().GetEngine().Destroy(GetGameObject());
}

void MedkitDrop::Register(ComponentRegistry& registry) {
    if (registry.Contains("MedkitDrop")) return;
    registry.Register<MedkitDrop>("MedkitDrop")
        .Field("finalDestination", &MedkitDrop::finalDestination)
        .Field("dropDust", &MedkitDrop::dropDust)
        .Field("healthKitDropRadius", &MedkitDrop::healthKitDropRadius)
        .Field("healthKitDropTime", &MedkitDrop::healthKitDropTime)
        .Field("medkitToTargetSpeed", &MedkitDrop::medkitToTargetSpeed)
        .Operation("FollowPlayer", &MedkitDrop::FollowPlayer)
        .Operation("OnTargetArrived", &MedkitDrop::OnTargetArrived);
}

}  // namespace bw
