#pragma once

#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;

// The visible model parts of a character (the thief or a guard), switched off while it is inside a
// fight cloud so that only the cloud shows.
class HideSkin final : public Behaviour {
public:
    // Scene; on the thief the skin switcher replaces it at creation with the current head and body.
    std::vector<Ref<GameObject>> skinsToHide;

    // Sets every part active or inactive, in list order.
    void ChangeVisibility(bool visibility);

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
