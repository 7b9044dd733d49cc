#pragma once

#include "engine/object/Behaviour.hpp"

namespace bw {

class ComponentRegistry;

// The question the back key asks on the menu; "Quit" ends the game. "Stay" is the popup's
// close-on-click.
class QuitGamePopup final : public Behaviour {
public:
    void Quit();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
