#pragma once

#include <functional>
#include <string>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class Engine;
class GameObject;

// The premium offer, opened from a level popup or from the menu. Taking it grants premium and
// records where it was opened.
class GetPremPopup final : public Behaviour {
public:
    // How the offer finds the menu root of a menu scene: the menu shell installs it. The root's
    // "PurchasePremium" operation (with the offer's argument) hands over to the menu.
    static std::function<Behaviour*(Engine&)> findMenuRoot;

    Ref<GameObject> black;
    bool buttonsActive = false;
    Ref<Behaviour> mmc;  // the menu root; null in a level
    bool inGameMode = false;
    std::string openSource = "unknown";

    void Start() override;

    // The offer is taken; `type` is passed on to the menu only.
    void ClickPurchase(const std::string& type);
    // Animated close; with `destroyBlack` the overlay goes too.
    void Close(bool destroyBlack);

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
