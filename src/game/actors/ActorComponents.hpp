#pragma once

namespace bw {

class ComponentRegistry;

// Registers the component types of the player and the level objects it touches; safe to call twice.
void RegisterActorComponents(ComponentRegistry& registry);

}  // namespace bw
