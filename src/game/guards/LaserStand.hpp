#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class GameObject;

// A laser barrier. This holds its siren state, which the level director reads as an alarm and can
// call off.
class LaserStand final : public Behaviour {
public:
    Ref<GameObject> siren;  // scene: the siren that rises during an alarm
    bool alarm = false;

    // Lowers the siren (0.5 s); the alarm is over when it is down.
    void StopAlarm();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
