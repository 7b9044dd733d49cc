#pragma once

#include "engine/object/Behaviour.hpp"

namespace bw {

class ComponentRegistry;

// While `active` (and the component enabled), the front end flashes the screen's edge red: the
// scene is in a state the player must notice wherever they look.
class ScreenAlert final : public Behaviour {
public:
    bool active = false;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
