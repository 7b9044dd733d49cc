#pragma once

#include "engine/object/Behaviour.hpp"

namespace bw {

class ComponentRegistry;

// A plain marker for chest models that are scenery only; the chest that can be taken is
// ChestController.
class Chest final : public Behaviour {
public:
    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
