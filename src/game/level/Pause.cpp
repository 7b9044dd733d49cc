#include "game/level/Pause.hpp"

#include "engine/object/ComponentRegistry.hpp"

namespace bw {

void Pause::Register(ComponentRegistry& registry) {
    if (registry.Contains("Pause")) return;
    registry.Register<Pause>("Pause").Operation("PauseGame", &Pause::PauseGame);
}

}  // namespace bw
