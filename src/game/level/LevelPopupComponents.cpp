/*
 * Passes one registry to the Register function of each helper type that the HUD and the level
 * popups use, so that a caller needs a single call for the whole set.
 */
#include "game/level/LevelPopupComponents.hpp"

#include "game/level/GetPremPopup.hpp"
#include "game/level/NoThanksButton.hpp"
#include "game/level/Pause.hpp"
#include "game/level/SimpleMessagePopup.hpp"
#include "game/level/UiKeysController.hpp"
#include "game/ui/CanvasHelper.hpp"
#include "game/ui/FrameRateReadout.hpp"
#include "game/ui/InfoPopupCloseOnClick.hpp"
#include "game/ui/PauseOverlay.hpp"
#include "game/ui/SafePalette.hpp"
#include "game/ui/SettingsScreen.hpp"
#include "game/ui/TimedHint.hpp"

namespace bw {

void RegisterLevelPopupComponents(ComponentRegistry& registry) {
    // GetPremPopup::Register returns early when its name is already in the registry, so a repeated
    // call does not add it twice. A new helper type of this group needs its own line in this list.
    GetPremPopup::Register(registry);
    NoThanksButton::Register(registry);
    Pause::Register(registry);
    PauseOverlay::Register(registry);
    SettingsScreen::Register(registry);
    FrameRateReadout::Register(registry);
    SafePalette::Register(registry);
    TimedHint::Register(registry);
    SimpleMessagePopup::Register(registry);
    UiKeysController::Register(registry);
    CanvasHelper::Register(registry);
    InfoPopupCloseOnClick::Register(registry);
}

}  // namespace bw
