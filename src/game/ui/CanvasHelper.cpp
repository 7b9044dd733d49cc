#include "game/ui/CanvasHelper.hpp"

#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "game/level/SimpleMessagePopup.hpp"

namespace bw {

void CanvasHelper::SimpleMessage(const std::string& message) {
    GameObject& popup = simpleMessage->Instantiate(GetGameObject().GetEngine(), &GetTransform());
    // The popup starts before its first frame, so the text set here is the one it shows.
    if (SimpleMessagePopup* m = popup.GetComponent<SimpleMessagePopup>()) m->text = message;
    TraceHook::Emit("message", {{"text", message}});
}

void CanvasHelper::Register(ComponentRegistry& registry) {
    if (registry.Contains("CanvasHelper")) return;
    registry.Register<CanvasHelper>("CanvasHelper")
        .Field("simpleMessage", &CanvasHelper::simpleMessage)
        .Operation("SimpleMessage", &CanvasHelper::SimpleMessage);
}

}  // namespace bw
