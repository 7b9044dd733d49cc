/*
 * Raises trace events through one event object, created on the first call of Emitted, and skips
 * the raise, and the empty object of the second overload, while nobody listens.
 */
#include "engine/log/TraceHook.hpp"

namespace bw {

Event<const std::string&, const nlohmann::ordered_json&>& TraceHook::Emitted() {
    static Event<const std::string&, const nlohmann::ordered_json&> event;
    return event;
}

void TraceHook::Emit(const std::string& type, nlohmann::ordered_json fields) {
    auto& event = Emitted();
    if (event.Count() > 0) event.Raise(type, fields);
}

void TraceHook::Emit(const std::string& type) {
    auto& event = Emitted();
    if (event.Count() > 0) event.Raise(type, nlohmann::ordered_json::object());
}

}  // namespace bw
