#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/TemplateRef.hpp"

namespace bw {

class ComponentRegistry;
class GameObject;

// An information box: the control that opens it (OpenInfo) and, on the copied box itself, the way
// to close it again (CloseInfo).
class ButtonInfo final : public Behaviour {
public:
    Ref<GameObject> canvas;
    TemplateRef infoBox;
    TemplateRef blackBg;

    // A dimmer, then the box above it, in `canvas`; a tap on the dimmer closes both.
    void OpenInfo();
    // Destroys the object that carries this ButtonInfo (the box).
    void CloseInfo();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
