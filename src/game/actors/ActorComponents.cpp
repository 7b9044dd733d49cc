#include "game/actors/ActorComponents.hpp"

#include "game/actors/HideBox.hpp"
#include "game/actors/HideBoxZone.hpp"
#include "game/actors/HideSkin.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/guards/SmileController.hpp"

namespace bw {

void RegisterActorComponents(ComponentRegistry& registry) {
    // The player names its emote bubble, so the bubble's type must be known here too.
    SmileController::Register(registry);
    HideSkin::Register(registry);
    HideBox::Register(registry);
    HideBoxZone::Register(registry);
    PlayerControls::Register(registry);
}

}  // namespace bw
