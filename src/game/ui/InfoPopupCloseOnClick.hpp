#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class GameObject;

// A popup closed by a click on it, together with a companion object (its dimmer).
class InfoPopupCloseOnClick final : public Behaviour {
public:
    Ref<GameObject> closeWith;

    void CloseClick();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
