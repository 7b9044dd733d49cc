/*
 * Puts copies of templates under its own transform: a popup that carries a message, or a burst of
 * crystals or coins placed over another object. Both spawners emit a trace event once the copies
 * exist. Start separately looks at the canvas's shape and, when it is wide enough, makes the
 * scaler follow the height.
 */
#include "game/ui/CanvasHelper.hpp"

#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/util/Random.hpp"
#include "game/level/SimpleMessagePopup.hpp"

namespace bw {

void CanvasHelper::SimpleMessage(const std::string& message) {
    GameObject& popup = simpleMessage->Instantiate(GetGameObject().GetEngine(), &GetTransform());
    // The popup starts before its first frame, so the text set here is the one it shows.
    if (SimpleMessagePopup* m = popup.GetComponent<SimpleMessagePopup>()) m->text = message;
    TraceHook::Emit("message", [&] { return nlohmann::ordered_json{{"text", message}}; });
}

void CanvasHelper::Start() {
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    const Canvas* canvas = rect != nullptr ? rect->GetCanvas() : nullptr;
    if (canvas == nullptr) return;
    const glm::vec2 size = canvas->ScreenSize();
    // The height is tested first so that the division never sees 0. A 1536 by 2048 canvas gives
    // 0.75 and counts as a tablet, 1080 by 1920 gives about 0.56 and does not; a landscape canvas
    // passes as well.
    if (size.y <= 0 || size.x / size.y < kTabletRatio) return;
    // Set even when the canvas has no scaler to adjust.
    tabletMode = true;
    if (auto* scaler = canvas->GetGameObject().GetComponent<CanvasScaler>())
        scaler->matchWidthOrHeight = 1.0f;
}

void CanvasHelper::GetCrystalsCoinsDropAnimation(const std::string& type, GameObject& goPlace) {
    const TemplateRef& item = type == "crystals" ? getCoinsCrystalsAnimationEl : getCoinsCoinsAnimationEl;
    if (!item) return;
    const RectTransform* place = goPlace.GetComponent<RectTransform>();
    // Drawn once, so the loop and the trace below use the same number.
    const int count = Random::Global().Range(8, 12);
    Engine& engine = GetGameObject().GetEngine();
    for (int i = 0; i < count; ++i) {
        GameObject& copy = item->Instantiate(engine, &GetTransform());
        // The copies all start on the same point, set in screen space because the place may sit
        // under another parent. If either side has no RectTransform, the copy stays where
        // instantiation put it.
        if (auto* rect = copy.GetComponent<RectTransform>(); rect != nullptr && place != nullptr)
            rect->SetScreenPosition(place->ScreenPosition());
    }
    TraceHook::Emit("drop", [&] { return nlohmann::ordered_json{{"kind", type}, {"count", count}}; });
}

void CanvasHelper::Register(ComponentRegistry& registry) {
    if (registry.Contains("CanvasHelper")) return;
    registry.Register<CanvasHelper>("CanvasHelper")
        .Field("simpleMessage", &CanvasHelper::simpleMessage)
        .Field("getCoinsCrystalsAnimationEl", &CanvasHelper::getCoinsCrystalsAnimationEl)
        .Field("getCoinsCoinsAnimationEl", &CanvasHelper::getCoinsCoinsAnimationEl)
        .Operation("SimpleMessage", &CanvasHelper::SimpleMessage);
}

}  // namespace bw
