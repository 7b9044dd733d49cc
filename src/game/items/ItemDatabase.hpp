#pragma once

#include <string>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "game/items/CharacterCatalogueFile.hpp"

namespace bw {

class ComponentRegistry;

// The character catalogue of the process, placed in the boot scene. The first one created becomes
// Instance and is kept across scene loads; a later one destroys its own object. In debug mode every
// one writes a validation report of its list to the debug log.
class ItemDatabase final : public Behaviour {
public:
    // Scene: the catalogue file (NAME.json in the items folder) that fills `characters`.
    std::string catalogue;
    // In authored order: the order of the owned-characters list and of the hero tiles.
    CharacterList characters;

    const CharacterList& Characters() const { return characters; }

    static ItemDatabase* Instance() { return instance_.Get(); }
    // Forgets the instance; for tests.
    static void ResetForTests() { instance_.Reset(); }

    void Awake() override;

    // Reports duplicated ids, the number of entries and the highest id; changes nothing.
    void CheckDatabaseValid() const;

    static void Register(ComponentRegistry& registry);

private:
    static Ref<ItemDatabase> instance_;
};

}  // namespace bw
