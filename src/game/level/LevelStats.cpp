/*
 * Builds the fixed campaign list on first use and answers lookups and the choice of the next level
 * from it. Every query goes through Campaign, which reads the one chapter stored by Chapters.
 * GetNextLevel and CampaignFinished combine that list with the progress kept by PlayerStats, so
 * their answers change as the player advances while the records stay the same.
 */
#include "game/level/LevelStats.hpp"

#include <algorithm>
#include <cassert>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/Random.hpp"
#include "game/progress/PlayerStats.hpp"

namespace bw {
namespace {

constexpr int kLevelCount = 18;
// The first levels teach the game and are never replayed at random.
constexpr int kFirstRepeatableId = 4;

using Dict = std::map<std::string, std::vector<Level>, std::less<>>;

// The map is constant once built, so pointers and references to its levels stay valid for later
// callers. Changing it at run time would break what GetLevelById and GetNextLevel have handed out.
const Dict& Chapters() {
    static const Dict dict = [] {
        std::vector<Level> levels;
        levels.reserve(kLevelCount);
        // Gives ids 1 to 18 the names c1 to c18. Ids 1 to 3 are not repeatable, which leaves 15
        // levels, 4 to 18, for random replay.
        for (int id = 1; id <= kLevelCount; ++id) {
            levels.push_back(Level{.chapterId = 1,
                                   .levelId = id,
                                   .name = "c" + std::to_string(id),
                                   .canRepeat = id >= kFirstRepeatableId});
        }
        Dict chapters;
        chapters.emplace(LevelStats::kCampaignChapter, std::move(levels));
        return chapters;
    }();
    return dict;
}

// The result of find is used unchecked because Chapters always stores this key. The key has the
// same spelling as the first level's name, but the two are looked up in different places.
const std::vector<Level>& Campaign() {
    return Chapters().find(LevelStats::kCampaignChapter)->second;
}

bool Contains(const std::vector<std::int32_t>& ids, std::int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The list must not be empty; the assert checks this only in builds that keep asserts.
const Level& PickOne(const std::vector<const Level*>& candidates) {
    assert(!candidates.empty());
    const int index = Random::Global().Range(0, static_cast<int>(candidates.size()));
    return *candidates[static_cast<std::size_t>(index)];
}

}  // namespace

std::span<const Level> LevelStats::Levels() {
    return Campaign();
}

const Level* LevelStats::GetLevelByName(std::string_view name) {
    const auto& levels = Campaign();
    const auto it =
        std::find_if(levels.begin(), levels.end(), [name](const Level& l) { return l.name == name; });
    return it == levels.end() ? nullptr : &*it;
}

const Level* LevelStats::GetLevelById(int id) {
    const auto& levels = Campaign();
    const auto it =
        std::find_if(levels.begin(), levels.end(), [id](const Level& l) { return l.levelId == id; });
    return it == levels.end() ? nullptr : &*it;
}

bool LevelStats::LevelExists(int id) {
    return GetLevelById(id) != nullptr;
}

// Returns a copy, unlike the other lookups, because a custom level has no stored record to point
// to.
Level LevelStats::GetLevelForScene(std::string_view sceneName) {
    if (const Level* level = GetLevelByName(sceneName)) return *level;
    return Level{
        .chapterId = 0, .levelId = Level::kCustomLevelId, .name = std::string(sceneName), .canRepeat = false};
}

const Level& LevelStats::GetNextLevel(int currentLvlId) {
    const auto& levels = Campaign();
    // With 5 as the highest completed level and 3 just played, the answer is 4, not 6. If 18 was
    // just played while the campaign is unfinished, there is no level 19 and the random choice
    // below is used.
    if (!CampaignFinished()) {
        // Follows the level just played, not the highest completed one.
        if (const Level* next = GetLevelById(currentLvlId + 1)) return *next;
    }

    // Pointers are collected instead of copies so that the reference returned at the end is to the
    // stored record, not to a local one.
    const auto& recent = PlayerStats::LastPlayedLevelsIds();
    std::vector<const Level*> candidates;
    for (const Level& level : levels) {
        if (level.canRepeat && !Contains(recent, level.levelId)) candidates.push_back(&level);
    }
    // Only a recent-list bound of at least the size of the replay pool gets here.
    if (candidates.empty()) {
        // Drops only the current level from the 15 repeatable ones, so at least 14 remain and
        // PickOne has something to choose from.
        for (const Level& level : levels) {
            if (level.canRepeat && level.levelId != currentLvlId) candidates.push_back(&level);
        }
    }
    return PickOne(candidates);
}

bool LevelStats::CampaignFinished() {
    // Worked out once and kept, which is enough because the level list does not change; with the
    // present list it is 18.
    static const std::int32_t highest = std::ranges::max(Campaign(), {}, &Level::levelId).levelId;
    return PlayerStats::MaxCompletedLvlId() >= highest;
}

std::int32_t LevelStats::GetChapterMaxLevel(std::string_view chapter) {
    // The map's transparent comparison lets a string_view be looked up without making a string
    // first.
    const auto it = Chapters().find(chapter);
    if (it == Chapters().end())
        throw std::out_of_range("No chapter \"" + std::string(chapter) + "\" in the level catalogue");
    return static_cast<std::int32_t>(it->second.size());
}

std::int32_t LevelStats::TotalLevelsCount() {
    return static_cast<std::int32_t>(Campaign().size());
}

}  // namespace bw
