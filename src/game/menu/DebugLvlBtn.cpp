/*
 * Shows one level number in a grid of debug buttons and passes that number to the battle panel
 * when tapped. Start reads lvlId once for both label and place, so the id must be set before Start
 * runs.
 */
#include "game/menu/DebugLvlBtn.hpp"

#include <string>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/BattlePanel.hpp"

namespace bw {

void DebugLvlBtn::Start() {
    if (Text* t = lvlText.Get()) t->SetText(std::to_string(lvlId));
    // The chooser has no layout of its own: the buttons stand in rows by their ids.
    if (RectTransform* rect = GetGameObject().GetComponent<RectTransform>()) {
        const int index = lvlId - 1;
        // Integer division gives the row and the remainder the column. Id 8 has index 7, so column
        // 1 and row 1: x = -375 + 150 = -225, y = 300 - 150 = 150.
        rect->anchoredPosition = {kFirst.x + static_cast<float>(index % kColumns) * kStep.x,
                                  kFirst.y - static_cast<float>(index / kColumns) * kStep.y};
    }
}

void DebugLvlBtn::PlayLevel() {
    if (BattlePanel* panel = battlePanel.Get()) panel->PlayDebugLevel(lvlId);
}

void DebugLvlBtn::Register(ComponentRegistry& registry) {
    if (registry.Contains("DebugLvlBtn")) return;
    registry.Register<DebugLvlBtn>("DebugLvlBtn")
        .Field("lvlText", &DebugLvlBtn::lvlText)
        .Field("lvlId", &DebugLvlBtn::lvlId)
        .Operation("PlayLevel", &DebugLvlBtn::PlayLevel);
}

}  // namespace bw
