/*
 * Keeps the HUD's key icons in step with the player's pickups and key uses. Awake finds the player
 * and subscribes two handlers, which both pass the item name to ChangeKeyUi with the wanted
 * visibility. OnDestroy takes the same handlers off again.
 */
#include "game/level/UiKeysController.hpp"

#include <array>
#include <string_view>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "game/actors/PlayerControls.hpp"

namespace bw {

namespace {
// The position here is the index into keys, so the icons must be assigned in this order:
// "key_blue" is at 2 and switches keys[2].
constexpr std::array<std::string_view, 4> kKeyNames = {"key_yellow", "key_silver", "key_blue", "key_green"};
}

void UiKeysController::Awake() {
    playerControls = GetGameObject().GetEngine().FindObjectOfType<PlayerControls>();
    if (PlayerControls* p = playerControls.Get()) {
        p->ItemPickedUp.Add(this, &UiKeysController::PickAction);
        p->KeyUsed.Add(this, &UiKeysController::UseKeyAction);
    }
}

void UiKeysController::OnDestroy() {
    // The player can be destroyed before the HUD, so the reference is resolved again here.
    if (PlayerControls* p = playerControls.Get()) {
        p->ItemPickedUp.Remove(this, &UiKeysController::PickAction);
        p->KeyUsed.Remove(this, &UiKeysController::UseKeyAction);
    }
}

// A name outside the table changes nothing, and neither does a colour whose slot in keys is absent
// or empty.
void UiKeysController::ChangeKeyUi(const std::string& key, bool nVal) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (key != kKeyNames[i]) continue;
        if (i < keys.size())
            if (GameObject* icon = keys[i].Get()) icon->SetActive(nVal);
        return;
    }
}

void UiKeysController::PickAction(const std::string& a) {
    ChangeKeyUi(a, true);
}

void UiKeysController::UseKeyAction(const std::string& a) {
    ChangeKeyUi(a, false);
}

void UiKeysController::Register(ComponentRegistry& registry) {
    if (registry.Contains("UiKeysController")) return;
    registry.Register<UiKeysController>("UiKeysController").Field("keys", &UiKeysController::keys);
}

}  // namespace bw
