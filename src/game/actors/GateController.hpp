#pragma once

#include "engine/events/Event.hpp"
#include "engine/object/Behaviour.hpp"

namespace bw {

class ComponentRegistry;

// What the level director knows of an exit gate, whatever it looks like: it opens the gate once,
// when the last chest is in, and listens for the thief walking into it.
class GateController : public Behaviour {
public:
    // Each entry of the thief into the open gate; finishing the level is the director's decision.
    Event<> PlayerEnteredGateEvent;

    virtual void OpenGate() = 0;

    // Registers the base, so that scene fields can name any gate as "@id:GateController".
    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
