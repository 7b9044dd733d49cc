#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/events/Event.hpp"

namespace bw {

// Notable moments of play (status changes, pickups, popups, results) for the headless trace. Game
// code emits; the runner, when tracing, listens. Emitting with no listener does nothing. Main thread.
class TraceHook {
public:
    TraceHook() = delete;
    static void Emit(const std::string& type,
                     nlohmann::ordered_json fields = nlohmann::ordered_json::object());
    static Event<const std::string&, const nlohmann::ordered_json&>& Emitted();
    // Whether anyone listens: code on a per-frame path asks first, so that it builds no fields for
    // nobody (building them allocates).
    static bool Listening() { return Emitted().Count() > 0; }
};

}  // namespace bw
