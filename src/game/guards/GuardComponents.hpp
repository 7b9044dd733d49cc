#pragma once

namespace bw {

class ComponentRegistry;

// Registers the guard and detector components that the level director does not name itself:
// cones, cone colours, guard looks, camera heads and bubble facing.
void RegisterGuardComponents(ComponentRegistry& registry);

}  // namespace bw
