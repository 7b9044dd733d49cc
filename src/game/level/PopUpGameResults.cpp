#include "game/level/PopUpGameResults.hpp"

#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"

namespace bw {

void PopUpGameResults::Start() {
    TraceHook::Emit("popup_open", {{"popup", "PopUpGameResults"},
                                   {"levelCompleted", levelCompleted},
                                   {"starsRating", starsRating},
                                   {"coinsCollected", coinsCollected},
                                   {"maxLvlCoins", maxLvlCoins},
                                   {"alarmsAffected", alarmsAffected}});
}

void PopUpGameResults::Register(ComponentRegistry& registry) {
    if (registry.Contains("PopUpGameResults")) return;
    registry.Register<PopUpGameResults>("PopUpGameResults");
}

}  // namespace bw
