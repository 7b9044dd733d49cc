#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/events/Event.hpp"

namespace bw {

// Notable moments of play (status changes, pickups, popups, results) for the headless trace. Game
// code emits; the runner, when tracing, listens. Emitting with no listener does nothing. Main thread.
class TraceHook {
public:
    TraceHook() = delete;
    static void Emit(const std::string& type, nlohmann::ordered_json fields);
    // With no fields: an empty object, made only for a listener.
    static void Emit(const std::string& type);
    // The fields made by `fields()`, called only when someone listens. Code that runs in play emits
    // this way, so that it builds no fields (and no type name) for nobody: building them allocates.
    template <std::invocable Fields>
    static void Emit(std::string_view type, Fields&& fields) {
        if (Listening()) Emitted().Raise(std::string(type), std::forward<Fields>(fields)());
    }
    static Event<const std::string&, const nlohmann::ordered_json&>& Emitted();
    static bool Listening() { return Emitted().Count() > 0; }
};

}  // namespace bw
