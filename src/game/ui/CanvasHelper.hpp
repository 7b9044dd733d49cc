#pragma once

#include <string>

#include "engine/object/Behaviour.hpp"
#include "engine/scene/TemplateRef.hpp"

namespace bw {

class ComponentRegistry;

// Sits on a canvas that shows short messages (the level HUD, the menu canvas).
class CanvasHelper final : public Behaviour {
public:
    // Floating message popup (carries SimpleMessagePopup).
    TemplateRef simpleMessage;

    // A copy of the message popup in this canvas, showing `message`; it animates and goes by itself.
    void SimpleMessage(const std::string& message);

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
