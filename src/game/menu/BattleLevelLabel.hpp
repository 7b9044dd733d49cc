#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class Text;

// "Level N" on the battle page: the campaign level the play button leads to.
class BattleLevelLabel final : public Behaviour {
public:
    Ref<Text> label;

    void Start() override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
