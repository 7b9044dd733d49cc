/*
 * Handles the confirmed quit by emitting a "quit" trace first and then asking the platform layer
 * to end the application, so the trace is out before shutdown can begin.
 */
#include "game/menu/QuitGamePopup.hpp"

#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "platform/ApplicationQuit.hpp"

namespace bw {

void QuitGamePopup::Quit() {
    TraceHook::Emit("quit");
    ApplicationQuit::Request();
}

void QuitGamePopup::Register(ComponentRegistry& registry) {
    if (registry.Contains("QuitGamePopup")) return;
    registry.Register<QuitGamePopup>("QuitGamePopup").Operation("Quit", &QuitGamePopup::Quit);
}

}  // namespace bw
