#include "game/menu/BattleLevelLabel.hpp"

#include <algorithm>
#include <string>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/LevelStats.hpp"
#include "game/progress/PlayerStats.hpp"

namespace bw {

void BattleLevelLabel::Start() {
    Text* text = label.Get();
    if (text == nullptr) return;
    // Past the last level the campaign replays levels at random, so no number is promised then.
    const int next = PlayerStats::MaxCompletedLvlId() + 1;
    text->SetText(next <= LevelStats::TotalLevelsCount() ? "Level " + std::to_string(next)
                                                         : "Replay a level");
}

void BattleLevelLabel::Register(ComponentRegistry& registry) {
    if (registry.Contains("BattleLevelLabel")) return;
    registry.Register<BattleLevelLabel>("BattleLevelLabel").Field("label", &BattleLevelLabel::label);
}

}  // namespace bw
