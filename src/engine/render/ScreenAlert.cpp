/*
 * Registers the screen alert component once, with `active` as its one field.
 */
#include "engine/render/ScreenAlert.hpp"

#include "engine/object/ComponentRegistry.hpp"

namespace bw {

void ScreenAlert::Register(ComponentRegistry& registry) {
    if (registry.Contains("ScreenAlert")) return;
    registry.Register<ScreenAlert>("ScreenAlert").Field("active", &ScreenAlert::active);
}

}  // namespace bw
