/*
 * Registers the abstract gate type once and exposes OpenGate as an operation, which the concrete
 * gate carries out.
 */
#include "game/actors/GateController.hpp"

#include "engine/object/ComponentRegistry.hpp"

namespace bw {

void GateController::Register(ComponentRegistry& registry) {
    if (registry.Contains("GateController")) return;
    registry.Register<GateController>("GateController").Operation("OpenGate", &GateController::OpenGate);
}

}  // namespace bw
