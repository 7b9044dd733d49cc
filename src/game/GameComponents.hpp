#pragma once

namespace bw {

class ComponentRegistry;

// Registers every component type of the game once.
void RegisterGameComponents(ComponentRegistry& registry);

}  // namespace bw
