#pragma once

#include "engine/math/Color.hpp"
#include "engine/math/Color32.hpp"
#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/tween/Sequence.hpp"

namespace bw {

class AudioSource;
class ComponentRegistry;
class GameObject;
class LaserDoorController;
class LaserStand;
class SpriteRenderer;

// A pressure plate held down by the thief, a guard or a pushable box. While held it opens its laser
// gate and switches its laser barrier off; a latching button (needPressOnce) stays down for the rest
// of the level once pressed.
class FloorButton final : public Behaviour {
public:
    static constexpr float kPressedCapY = -0.64f;
    static constexpr double kCapSeconds = 0.3;
    static constexpr double kMarkingSeconds = 0.3;

    // Scene.
    Ref<LaserDoorController> gateToOpen;
    Ref<LaserStand> laserStand;
    bool needPressOnce = false;
    Ref<GameObject> innerButton;
    Ref<SpriteRenderer> imageRenderer;
    // The cap's colour on a latching button, so players can tell it apart.
    Color oncePressTopButMaterial{0.95f, 0.65f, 0.15f, 1.0f};
    Ref<AudioSource> buttonPressSound;
    Ref<AudioSource> buttonUnPressSound;
    Color32 pressedImageColor{100, 100, 100, 255};

    Sequence dotSequence;
    Color32 originalImageColor;
    bool pressed = false;
    int objectsOnButton = 0;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    bool GetStatus() const { return pressed; }
    // Plays the press or the release for the current `pressed`.
    void ButtonAction();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
