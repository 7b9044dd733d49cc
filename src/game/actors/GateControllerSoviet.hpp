#pragma once

#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "game/actors/GateController.hpp"

namespace bw {

class AnimationPlayer;
class BoxCollider;
class GameObject;
class ParticleEffect;
class SceneDirector;
class SmileController;

class ComponentRegistry;

// The level's exit gate with two leaves. Shut, its own box collider is solid; the level director
// opens it once the last chest is in, the box becomes a trigger volume and each entry of the thief
// raises PlayerEnteredGateEvent (the director decides whether that finishes the level).
//
// Opening: the lights come on and the leaves swing for 2 s; the passage blocker goes after 1 s.
class GateControllerSoviet final : public GateController {
public:
    static constexpr double kOpenColliderDelay = 1.0;
    static constexpr double kOpenAnimationSeconds = 2.0;
    // Where the leaves rest once open (yaw in degrees, relative to the gate).
    static constexpr float kLeftDoorOpenYaw = -363.0f;
    static constexpr float kRightDoorOpenYaw = -5.48f;

    // Scene.
    Ref<SmileController> smileController;
    // Blocks the passage until OpenCollider.
    Ref<Collider> openedDoorCollider;
    Ref<GameObject> leftDoor;
    Ref<GameObject> rightDoor;
    std::vector<Ref<ParticleEffect>> doorLights;

    // Taken from the leaves when the gate opens.
    Ref<AnimationPlayer> leftDoorAnimation;
    Ref<AnimationPlayer> rightDoorAnimation;
    bool opened = false;
    bool openAnimationPlaying = false;
    Ref<SceneDirector> sceneDirector;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // Called once by the level director when the last chest has been collected.
    void OpenGate() override;
    void OpenCollider();
    void EndOpenAnim();
    // The hint zone in front of the gate: "chest" while chests are still missing.
    void SmileZoneEnter();
    void SmileZoneExit();

    // The gate object's own box collider, solid while shut and a trigger once open.
    BoxCollider* GateCollider() const;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
