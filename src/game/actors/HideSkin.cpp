/*
 * Sets a list of model objects to the given active state, true to show and false to hide; it does
 * not toggle, so repeating a call changes nothing, and empty references are skipped.
 */
#include "game/actors/HideSkin.hpp"

#include "engine/object/ComponentRegistry.hpp"

namespace bw {

void HideSkin::ChangeVisibility(bool visibility) {
    for (const Ref<GameObject>& part : skinsToHide)
        if (GameObject* object = part.Get()) object->SetActive(visibility);
}

void HideSkin::Register(ComponentRegistry& registry) {
    if (registry.Contains("HideSkin")) return;
    registry.Register<HideSkin>("HideSkin")
        .Field("skinsToHide", &HideSkin::skinsToHide)
        .Operation("ChangeVisibility", &HideSkin::ChangeVisibility);
}

}  // namespace bw
