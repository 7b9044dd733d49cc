#pragma once

#include "engine/object/Behaviour.hpp"

namespace bw {

class ComponentRegistry;

// The HUD's pause control. The game has no pause: its one operation does nothing.
class Pause final : public Behaviour {
public:
    void PauseGame() {}

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
