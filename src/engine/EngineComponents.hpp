#pragma once

namespace bw {

class ComponentRegistry;
class Engine;

// Registers every engine component type (physics, navigation, animation, audio, UI, effects) once.
void RegisterEngineComponents(ComponentRegistry& registry);

// Creates the engine's systems in their frame order: input, UI events, physics, navigation, audio.
// Systems that must see the input before it is latched (a script player) are added before this.
void InstallEngineSystems(Engine& engine);

}  // namespace bw
