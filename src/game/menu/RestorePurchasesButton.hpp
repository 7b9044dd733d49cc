#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class MainMenuCanvas;

// "Restore purchases": asks the store for what was bought before (on this data, also after a new
// install) and grants premium again when it is among it.
class RestorePurchasesButton final : public Behaviour {
public:
    static constexpr const char* kNothingMessage = "No purchases to restore";
    static constexpr const char* kAlreadyMessage = "Premium is already active";

    Ref<MainMenuCanvas> mc;

    void Restore();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
