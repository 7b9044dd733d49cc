/*
 * Runs a chest from touch to pickup in three steps: the trigger remembers the thief and starts the
 * lid, the animation's end sets collecting, and Update then flies the chest to the thief. Until
 * collecting is set, Update does nothing.
 */
#include "game/actors/ChestController.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/actors/RotableItem.hpp"

namespace bw {

void ChestController::Awake() {
    animator = GetComponent<Animator>();
}

void ChestController::OnTriggerEnter(Collider& other) {
    // Not yet collecting while the lid opens, so a second touch replays the trigger and the sound.
    if (collecting || !other.CompareTag("Player")) return;
    followTarget = &other.GetGameObject();
    if (Animator* a = animator.Get()) a->SetTrigger("open");
    if (AudioSource* sound = openSound.Get()) sound->Play();
}

void ChestController::ChestOpenAnimComplete() {
    collecting = true;
    // The chest is about to fly into the thief, so its collider goes off first.
    if (BoxCollider* box = collider.Get()) box->SetEnabled(false);
    TransformTweens::Scale(Engine::Current().Tweens(), GetTransform(), glm::vec3(kShrunkScale),
                           kShrinkSeconds);
}

void ChestController::Update() {
    if (!collecting) return;
    GameObject* thief = followTarget.Get();
    if (thief == nullptr) return;
    const float step = moveSpeed * static_cast<float>(DeltaTime());
    // The step scales with frame time; until FlyToward reports arrival, the rest of Update is
    // skipped.
    if (!RotableItem::FlyToward(GetTransform(), thief->GetTransform().Position(), step)) return;
    if (!keyAdded) {
        // Set before the hand-over, so a further Update cannot give the item twice.
        keyAdded = true;
        RotableItem::HandOver(*thief, name);
    }
    // The shrink tween dies with the object.
    Engine::Current().Destroy(GetGameObject());
}

}  // namespace bw
