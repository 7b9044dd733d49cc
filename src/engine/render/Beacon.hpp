#pragma once

#include "engine/math/Color.hpp"
#include "engine/object/Behaviour.hpp"

namespace bw {

class ComponentRegistry;

// A place the player is to head for. While `lit`, the front end stands a column of light in
// `color` over the object and, while the place is out of view, points an arrow at the screen's
// edge toward it. Whoever owns the place lights it; the component only says so.
class Beacon final : public Behaviour {
public:
    bool lit = false;
    Color color{0.25f, 1.0f, 0.45f, 0.22f};

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
