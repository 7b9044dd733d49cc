#pragma once

#include "engine/object/Behaviour.hpp"

namespace bw {

class ComponentRegistry;

// The chapter picture of the battle page, gently pulsing for as long as it exists.
class BattleChapterImage final : public Behaviour {
public:
    void Awake() override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
