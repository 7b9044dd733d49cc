#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/TemplateRef.hpp"

namespace bw {

class ComponentRegistry;
class PlayerControls;
class Rigidbody;

// A medkit thrown out in an arc: it lands, waits 0.7 s, then homes in on the thief and vanishes when
// it touches it. It does nothing else to the thief.
class MedkitDrop final : public Behaviour {
public:
    static constexpr double kWaitBeforeHoming = 0.7;
    static constexpr float kHomingForce = 40.0f;
    static constexpr float kSpinMin = 20.0f;
    static constexpr float kSpinMax = 35.0f;

    // Scene.
    Ref<PlayerControls> finalDestination;
    TemplateRef dropDust;
    float healthKitDropRadius = 1.7f;
    float healthKitDropTime = 1.2f;
    float medkitToTargetSpeed = 6.4f;

    Ref<Rigidbody> rb;
    bool isFalled = false;
    bool isFollowingPlayer = false;
    bool used = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void FollowPlayer() { isFollowingPlayer = true; }
    void OnTargetArrived();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
