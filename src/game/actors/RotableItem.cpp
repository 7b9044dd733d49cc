/*
 * Animates a coin or key in place and carries it to the thief once touched. Start sets up endless
 * spin and bob sequences, the trigger handler stores the target and sets collecting, and from then
 * on Update flies the item until it arrives, is handed over and is destroyed.
 */
#include "game/actors/RotableItem.hpp"

#include <glm/geometric.hpp>

#include "engine/object/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/actors/PlayerControls.hpp"

namespace bw {

void RotableItem::Start() {
    TweenManager& tweens = Engine::Current().Tweens();
    Transform& self = GetTransform();

    // Two half turns make one full turn each cycle; linear so the spin has no visible seam.
    rotateSeq = tweens.CreateSequence(&GetGameObject());
    rotateSeq
        .Append(
            TransformTweens::Rotate(tweens, self, {0, 180, 0}, kSpinHalfTurnSeconds).SetEase(Ease::Linear))
        .Append(
            TransformTweens::Rotate(tweens, self, {0, 360, 0}, kSpinHalfTurnSeconds).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Restart);

    // Yoyo runs the move backwards on every second loop, so the item returns to its placed height;
    // up and down take 0.6 s each.
    moveSeq = tweens.CreateSequence(&GetGameObject());
    moveSeq.Append(TransformTweens::MoveY(tweens, self, kBobTopY, kBobSeconds)).SetLoops(-1, LoopType::Yoyo);
}

void RotableItem::OnTriggerEnter(Collider& other) {
    if (collecting || !other.CompareTag("Player")) return;
    followTarget = &other.GetGameObject();
    collecting = true;
    // The bob would fight the flight over the height; the spin goes on.
    moveSeq.Kill();
}

void RotableItem::Update() {
    if (!collecting) return;
    GameObject* thief = followTarget.Get();
    // If the thief's object is gone, the item stays where it is and waits.
    if (thief == nullptr) return;
    const float step = moveSpeed * static_cast<float>(DeltaTime());
    if (!FlyToward(GetTransform(), thief->GetTransform().Position(), step)) return;
    if (!keyAdded) {
        keyAdded = true;
        HandOver(*thief, name);
    }
    rotateSeq.Kill();
    moveSeq.Kill();
    Engine::Current().Destroy(GetGameObject());
}

// A step of 0.2 at distance 1 covers a fifth of the way. At distance 0.25 it leaves 0.05, which
// already counts as arrived. The zero test keeps the division below valid even for a negative
// step.
bool RotableItem::FlyToward(Transform& self, const glm::vec3& target, float maxStep) {
    const glm::vec3 position = self.Position();
    const glm::vec3 toTarget = target - position;
    const float distance = glm::length(toTarget);
    if (distance <= maxStep || distance == 0.0f) {
        self.SetPosition(target);
        return true;
    }
    const glm::vec3 next = position + toTarget * (maxStep / distance);
    self.SetPosition(next);
    return glm::distance(next, target) < kArrivalDistance;
}

// Without a player controller on the object or above it nothing is handed over, yet Update still
// removes the item.
void RotableItem::HandOver(GameObject& thief, const std::string& item) {
    if (PlayerControls* player = thief.GetComponentInParent<PlayerControls>()) player->PickUpItem(item);
}

}  // namespace bw
