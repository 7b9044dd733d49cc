/*
 * Closes a popup by destroying its object and, before it, the companion that closeWith refers to;
 * CloseClick is registered as an operation under its own name.
 */
#include "game/ui/InfoPopupCloseOnClick.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"

namespace bw {

void InfoPopupCloseOnClick::CloseClick() {
    Engine& engine = GetGameObject().GetEngine();
    // With no companion set, the popup still closes alone.
    if (GameObject* other = closeWith.Get()) engine.Destroy(*other);
    engine.Destroy(GetGameObject());
}

void InfoPopupCloseOnClick::Register(ComponentRegistry& registry) {
    if (registry.Contains("InfoPopupCloseOnClick")) return;
    registry.Register<InfoPopupCloseOnClick>("InfoPopupCloseOnClick")
        .Field("closeWith", &InfoPopupCloseOnClick::closeWith)
        .Operation("CloseClick", &InfoPopupCloseOnClick::CloseClick);
}

}  // namespace bw
