/*
 * Opens an information box over a dimmer and closes it again. One component plays both parts: on
 * the opening control, OpenInfo copies the two templates under the canvas, and on the copied box,
 * CloseInfo destroys the object it sits on. The dimmer's link to the box's component joins them.
 */
#include "game/menu/ButtonInfo.hpp"

#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "game/menu/ShopPopupBlack.hpp"

namespace bw {

void ButtonInfo::OpenInfo() {
    GameObject* parent = canvas.Get();
    // Checked before anything is copied, so a missing template cannot leave a dimmer without its
    // box.
    if (parent == nullptr || !infoBox || !blackBg) return;
    Engine& engine = GetGameObject().GetEngine();
    // Copied first, which puts it beneath the box.
    GameObject& black = blackBg->Instantiate(engine, &parent->GetTransform());
    GameObject& box = infoBox->Instantiate(engine, &parent->GetTransform());
    // The dimmer's tap closes the box through the box's own ButtonInfo and goes with it.
    if (auto* dimmer = black.GetComponent<ShopPopupBlack>()) {
        dimmer->bi = box.GetComponent<ButtonInfo>();
        dimmer->closeOnClick = true;
        dimmer->closeWith = &box;
    }
    ShopPopupBlack::Pair(black, box);
    TraceHook::Emit("popup_open", {{"popup", box.Name()}});
}

void ButtonInfo::CloseInfo() {
    GetGameObject().GetEngine().Destroy(GetGameObject());
}

void ButtonInfo::Register(ComponentRegistry& registry) {
    if (registry.Contains("ButtonInfo")) return;
    registry.Register<ButtonInfo>("ButtonInfo")
        .Field("canvas", &ButtonInfo::canvas)
        .Field("infoBox", &ButtonInfo::infoBox)
        .Field("blackBg", &ButtonInfo::blackBg)
        .Operation("OpenInfo", &ButtonInfo::OpenInfo)
        .Operation("CloseInfo", &ButtonInfo::CloseInfo);
}

}  // namespace bw
