/*
 * Hides its object on waking and schedules `Init` after `initDelay` seconds, which shows the
 * object again and plays the pop-in it shares with the level's popups.
 */
#include "game/level/NoThanksButton.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"
#include "game/level/PopUpClass.hpp"

namespace bw {

void NoThanksButton::Awake() {
    GetGameObject().SetActive(false);
    // Delayed calls run on hidden objects too.
    Invoke(&NoThanksButton::Init, initDelay);
}

void NoThanksButton::Init() {
    GetGameObject().SetActive(true);
    // The empty callback means nothing is told when the animation ends.
    PopUpClass::PopIn(GetGameObject(), {});
}

void NoThanksButton::Register(ComponentRegistry& registry) {
    if (registry.Contains("NoThanksButton")) return;
    registry.Register<NoThanksButton>("NoThanksButton")
        .Field("initDelay", &NoThanksButton::initDelay)
        .Operation("Init", &NoThanksButton::Init);
}

}  // namespace bw
