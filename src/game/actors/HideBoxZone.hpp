#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class Collider;
class ComponentRegistry;
class HideBox;
class SceneDirector;

// The trigger volume in front of a hiding box: the thief walking in jumps into the box unless an
// alarm is up, in which case the thief is refused with the "alarm" emote until it walks out again.
class HideBoxZone final : public Behaviour {
public:
    Ref<HideBox> hideBox;  // scene
    // The thief has jumped out onto this zone; its next exit from the zone re-arms the box.
    bool exitTriggerEnabled = false;
    Ref<SceneDirector> sceneDirector;
    // The thief came in during an alarm and was refused; its emote shows until it leaves.
    bool disallowedEnter = false;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
