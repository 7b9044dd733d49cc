#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class GateControllerSoviet;

// The hint zone in front of the exit gate: "chest" while chests are still missing.
class DoorTooltipController final : public Behaviour {
public:
    Ref<GateControllerSoviet> gateController;  // scene

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
