#include "game/level/PopupYouDied.hpp"

#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"

namespace bw {

void PopupYouDied::Start() { TraceHook::Emit("popup_open", {{"popup", "PopupYouDied"}}); }

void PopupYouDied::Register(ComponentRegistry& registry) {
    if (registry.Contains("PopupYouDied")) return;
    registry.Register<PopupYouDied>("PopupYouDied");
}

}  // namespace bw
