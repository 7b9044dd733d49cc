#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "game/level/Level.hpp"

namespace bw {

// The game's built-in list of levels, "c1" to "c18" in campaign order, and the rule that picks the
// level to play next. Built on first use and never changed; the records it hands out live for the
// whole process. Main thread only.
class LevelStats {
public:
    // The one chapter key; every operation works on its list.
    static constexpr std::string_view kCampaignChapter = "c1";

    LevelStats() = delete;

    // The campaign's levels in order.
    static std::span<const Level> Levels();

    // Exact, case-sensitive match on the scene name; null when no level has it.
    static const Level* GetLevelByName(std::string_view name);
    static const Level* GetLevelById(int id);
    static bool LevelExists(int id);

    // The catalogue record of a scene, or for a scene the catalogue does not list, a custom level
    // (id Level::kCustomLevelId) carrying the scene's name.
    static Level GetLevelForScene(std::string_view sceneName);

    // While the campaign is unfinished, the level after `currentLvlId` (the level being left, or
    // MaxCompletedLvlId when entering from the menu). Otherwise a uniformly random repeatable level
    // that is not in the recent list; when every repeatable level is recent, a uniformly random
    // repeatable level other than `currentLvlId`. Draws from Random::Global().
    static const Level& GetNextLevel(int currentLvlId);

    // True once MaxCompletedLvlId has reached the highest level id.
    static bool CampaignFinished();

    // Number of levels under a chapter key; throws std::out_of_range for a key that is not stored.
    static std::int32_t GetChapterMaxLevel(std::string_view chapter);
    static std::int32_t TotalLevelsCount();
};

}  // namespace bw
