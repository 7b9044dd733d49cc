#pragma once

#include <cstdint>
#include <string>

namespace bw {

// One level of the catalogue; `name` is the level's scene name. Records are made by LevelStats
// only and never change.
struct Level {
    // Id of a level that runs from a scene the catalogue does not list (loaded from a path): it
    // shows no interstitial, records no progress, logs no level events and leads back to the menu.
    static constexpr std::int32_t kCustomLevelId = 0;

    std::int32_t chapterId = 1;
    // 1-based, unique, and the order of the campaign.
    std::int32_t levelId = kCustomLevelId;
    std::string name;
    // May be picked again at random once the campaign is finished.
    bool canRepeat = true;

    bool IsCustom() const { return levelId == kCustomLevelId; }

    friend bool operator==(const Level&, const Level&) = default;
};

}  // namespace bw
