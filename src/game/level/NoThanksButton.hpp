#pragma once

#include "engine/object/Behaviour.hpp"

namespace bw {

class ComponentRegistry;

// A decline control that hides when created and pops in `initDelay` seconds later.
class NoThanksButton final : public Behaviour {
public:
    float initDelay = 2.0f;

    void Awake() override;
    void Init();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
