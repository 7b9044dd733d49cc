/*
 * Fades a dimmer in behind a popup and reacts to taps on it in two separate ways: closing a linked
 * information box, or destroying the dimmer with its partner. Pair sets up the links in both
 * directions, after which closing can start from either side.
 */
#include "game/menu/ShopPopupBlack.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/UiTweens.hpp"
#include "game/menu/ButtonInfo.hpp"
#include "game/ui/InfoPopupCloseOnClick.hpp"

namespace bw {

void ShopPopupBlack::Awake() {
    Image* image = GetGameObject().GetComponent<Image>();
    if (image == nullptr) return;
    // The authored colour is kept before the alpha is cleared, because it is the target the fade
    // returns to. With withFadeIn off, the image stays at that colour from the start.
    startColor = image->color;
    if (!withFadeIn) return;
    image->color.a = 0;
    UiTweens::Color(GetGameObject().GetEngine().Tweens(), *image, startColor, kFadeIn);
}

void ShopPopupBlack::BlackClick() {
    if (ButtonInfo* info = bi.Get()) info->CloseInfo();
}

void ShopPopupBlack::BlackCloseByClick() {
    // A dimmer that was not paired and not set to close ignores the tap.
    if (!closeOnClick) return;
    Engine& engine = GetGameObject().GetEngine();
    // The partner may already be gone or never set; the dimmer is still removed.
    if (GameObject* other = closeWith.Get()) engine.Destroy(*other);
    engine.Destroy(GetGameObject());
}

// Each side is linked on its own, so a popup without InfoPopupCloseOnClick can still be closed by
// tapping the dimmer, and a missing dimmer component does not stop the popup's link.
void ShopPopupBlack::Pair(GameObject& black, GameObject& popup) {
    if (auto* dimmer = black.GetComponent<ShopPopupBlack>()) {
        dimmer->closeOnClick = true;
        dimmer->closeWith = &popup;
    }
    if (auto* close = popup.GetComponent<InfoPopupCloseOnClick>()) close->closeWith = &black;
}

void ShopPopupBlack::Register(ComponentRegistry& registry) {
    if (registry.Contains("ShopPopupBlack")) return;
    registry.Register<ShopPopupBlack>("ShopPopupBlack")
        .Field("bi", &ShopPopupBlack::bi)
        .Field("closeWith", &ShopPopupBlack::closeWith)
        .Field("closeOnClick", &ShopPopupBlack::closeOnClick)
        .Field("withFadeIn", &ShopPopupBlack::withFadeIn)
        .Operation("BlackClick", &ShopPopupBlack::BlackClick)
        .Operation("BlackCloseByClick", &ShopPopupBlack::BlackCloseByClick);
}

}  // namespace bw
