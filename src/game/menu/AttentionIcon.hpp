#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/tween/Tween.hpp"

namespace bw {

class ComponentRegistry;

// An attention mark that bobs up and down for as long as it exists.
class AttentionIcon final : public Behaviour {
public:
    Tween tw;

    void Awake() override;
    void OnDestroy() override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
