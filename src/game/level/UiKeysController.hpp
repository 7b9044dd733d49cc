#pragma once

#include <string>
#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class GameObject;
class PlayerControls;

// The HUD's strip of key icons: yellow, silver, blue, green. An icon shows that a key of its colour
// is carried, not how many.
class UiKeysController final : public Behaviour {
public:
    std::vector<Ref<GameObject>> keys;
    Ref<PlayerControls> playerControls;

    void Awake() override;
    void OnDestroy() override;

    void ChangeKeyUi(const std::string& key, bool nVal);
    void PickAction(const std::string& a);
    void UseKeyAction(const std::string& a);

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
