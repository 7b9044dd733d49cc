#pragma once

#include <string>

#include "engine/object/Behaviour.hpp"
#include "engine/scene/TemplateRef.hpp"

namespace bw {

class ComponentRegistry;
class GameObject;

// Sits on a canvas that shows short messages (the level HUD, the menu canvas).
class CanvasHelper final : public Behaviour {
public:
    // Canvases at least this wide for their height are tablet-shaped.
    static constexpr float kTabletRatio = 0.61f;

    // Floating message popup (carries SimpleMessagePopup).
    TemplateRef simpleMessage;
    // One flying crystal and one flying coin (each carries CrystalDropAnim).
    TemplateRef getCoinsCrystalsAnimationEl;
    TemplateRef getCoinsCoinsAnimationEl;
    // Set at start when the canvas is tablet-shaped; the canvas then scales with the screen height.
    bool tabletMode = false;

    void Start() override;

    // A copy of the message popup in this canvas, showing `message`; it animates and goes by itself.
    void SimpleMessage(const std::string& message);
    // 8 to 11 flying crystals ("crystals") or coins (any other type) from where `goPlace` is.
    void GetCrystalsCoinsDropAnimation(const std::string& type, GameObject& goPlace);

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
