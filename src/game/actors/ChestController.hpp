#pragma once

#include <string>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class Animator;
class AudioSource;
class BoxCollider;
class GameObject;

// A chest: the thief's touch plays its opening animation; when that animation ends (it calls
// ChestOpenAnimComplete by name) the chest shrinks, flies to the thief and hands itself over once.
class ChestController final : public Behaviour {
public:
    static constexpr float kShrunkScale = 0.5f;
    static constexpr double kShrinkSeconds = 0.5;

    // Scene.
    Ref<BoxCollider> collider;
    std::string name;
    Ref<AudioSource> openSound;
    float moveSpeed = 9;

    bool collecting = false;
    Ref<GameObject> followTarget;
    bool keyAdded = false;
    Ref<Animator> animator;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // Called by the opening animation's last event.
    void ChestOpenAnimComplete();
};

}  // namespace bw
