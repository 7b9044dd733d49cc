#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/tween/Sequence.hpp"

namespace bw {

class GameObject;
class Transform;

// A coin or a key lying in the level: it spins and bobs until the thief touches it, then flies to
// the thief and hands its name over once on arrival. Coins carry the tag "Coin" (the level director
// counts them by it); keys carry another tag.
class RotableItem final : public Behaviour {
public:
    // The flight ends when the item is this close to the thief.
    static constexpr float kArrivalDistance = 0.1f;
    // Top of the bob, in world height.
    static constexpr float kBobTopY = 1.35f;
    static constexpr double kSpinHalfTurnSeconds = 0.6;
    static constexpr double kBobSeconds = 0.6;

    // Scene: the item name handed to the thief ("coin" or a key colour).
    std::string name;
    float moveSpeed = 10;

    Sequence rotateSeq;
    Sequence moveSeq;
    bool collecting = false;
    Ref<GameObject> followTarget;
    bool keyAdded = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // One frame of a pickup's flight: moves `self` straight toward `target` by at most `maxStep`
    // (never past it) and answers whether it is now within kArrivalDistance.
    static bool FlyToward(Transform& self, const glm::vec3& target, float maxStep);
    // Hands `item` to the thief whose object (or an ancestor of it) carries the player controller.
    static void HandOver(GameObject& thief, const std::string& item);
};

}  // namespace bw
