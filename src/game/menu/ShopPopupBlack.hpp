#pragma once

#include "engine/math/Color.hpp"
#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ButtonInfo;
class ComponentRegistry;
class GameObject;

// The dimming background put behind a popup. A tap on it closes the linked information box, and,
// when it is set to, the popup it dims together with itself.
class ShopPopupBlack final : public Behaviour {
public:
    static constexpr double kFadeIn = 0.25;

    Ref<ButtonInfo> bi;
    Ref<GameObject> closeWith;
    bool closeOnClick = false;
    bool withFadeIn = true;
    Color startColor;

    void Awake() override;

    void BlackClick();
    void BlackCloseByClick();

    // Pairs a copied dimmer with the popup above it so that closing either removes both: the dimmer
    // closes on a tap and takes the popup along, the popup's close-on-click takes the dimmer.
    static void Pair(GameObject& black, GameObject& popup);

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
