#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class DoorController;

// The hint zone in front of a key door: the thief walking in offers the door its keys.
class DoorSmileController final : public Behaviour {
public:
    Ref<DoorController> doorController;  // scene

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
