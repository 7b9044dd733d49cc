/*
 * Makes the beacon's switch and colour known to a component registry, skipping one that already
 * has them.
 */
#include "engine/render/Beacon.hpp"

#include "engine/object/ComponentRegistry.hpp"

namespace bw {

void Beacon::Register(ComponentRegistry& registry) {
    if (registry.Contains("Beacon")) return;
    registry.Register<Beacon>("Beacon").Field("lit", &Beacon::lit).Field("color", &Beacon::color);
}

}  // namespace bw
