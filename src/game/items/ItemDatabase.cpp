/*
 * Fills the character list from its catalogue file when Awake runs, then settles which object is
 * the process-wide instance, and in debug mode reports on the list. Loading comes first, so the
 * instance already has its characters when it becomes reachable through Instance.
 */
#include "game/items/ItemDatabase.hpp"

#include <algorithm>

#include "engine/log/DebugLog.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "game/core/Config.hpp"

namespace bw {

Ref<ItemDatabase> ItemDatabase::instance_;

void ItemDatabase::Awake() {
    if (!catalogue.empty()) {
        try {
            // Load either returns a whole list or throws before the assignment, so after a failure
            // `characters` still holds what it held before.
            characters = CharacterCatalogueFile::Load(catalogue);
        } catch (const CharacterCatalogueError& e) {
            // The game still runs on what the scene gave; the message says what to mend.
            DebugLog::Error("Character catalogue not loaded: {}", e.what());
        }
    }
    Engine& engine = GetGameObject().GetEngine();
    if (instance_.Get() == nullptr) {
        instance_ = this;
        // The owned-characters list and the hero selection read the catalogue long after the
        // boot scene is gone.
        if (GetTransform().Parent() == nullptr) engine.DontDestroyOnLoad(GetGameObject());
    } else if (instance_.Get() != this) {
        engine.Destroy(GetGameObject());
    }
    if (Config::debugMode) CheckDatabaseValid();
}

void ItemDatabase::CheckDatabaseValid() const {
    int duplicates = 0;
    // Starting from 0 means an empty list reports 0 as its highest id.
    std::int32_t highest = 0;
    for (const auto& character : characters) {
        const std::int32_t id = character->Id();
        highest = std::max(highest, id);
        // The count includes the character itself, so 1 means unique. An id shared by three
        // entries is logged three times and adds 3 to the total, not 2.
        const auto same = std::count_if(characters.begin(), characters.end(),
                                        [id](const auto& other) { return other->Id() == id; });
        if (same > 1) {
            DebugLog::Log("Character DB Duplicated ID {} name - {}", id, character->Name());
            ++duplicates;
        }
    }
    DebugLog::Log("Total Chars duplicated - {}", duplicates);
    DebugLog::Log("Total Chars - {}", characters.size());
    DebugLog::Log("MAX Character ID - {}", highest);
}

void ItemDatabase::Register(ComponentRegistry& registry) {
    if (registry.Contains("ItemDatabase")) return;
    registry.Register<ItemDatabase>("ItemDatabase").Field("catalogue", &ItemDatabase::catalogue);
}

}  // namespace bw
