#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class BattlePanel;
class ComponentRegistry;
class Text;

// One level of the debug chooser: shows its id and plays that level when tapped.
class DebugLvlBtn final : public Behaviour {
public:
    static constexpr int kColumns = 6;
    static constexpr glm::vec2 kFirst{-375.0f, 300.0f};
    static constexpr glm::vec2 kStep{150.0f, 150.0f};

    Ref<Text> lvlText;
    std::int32_t lvlId = 0;
    Ref<BattlePanel> battlePanel;

    void Start() override;
    void PlayLevel();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
