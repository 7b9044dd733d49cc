/*
 * Registers the marker type by name, with no fields, unless already present.
 */
#include "game/actors/Chest.hpp"

#include "engine/object/ComponentRegistry.hpp"

namespace bw {

void Chest::Register(ComponentRegistry& registry) {
    if (registry.Contains("Chest")) return;
    registry.Register<Chest>("Chest");
}

}  // namespace bw
