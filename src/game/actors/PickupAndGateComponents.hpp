#pragma once

namespace bw {

class ComponentRegistry;

// Registers the pickups (RotableItem, ChestController) and the exit gate (GateController) with their
// scene fields and the operations called by name. Types already registered are left alone.
void RegisterPickupAndGateComponents(ComponentRegistry& registry);

}  // namespace bw
