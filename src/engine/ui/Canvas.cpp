/*
 * Ties a canvas to its screen and to the engine's UI systems. Enabling it registers it with
 * UiEventSystem and disabling it takes it out again. Its scale factor turns screen pixels into
 * canvas units, and CollectGraphics gathers what is drawn in hierarchy order.
 */
#include "engine/ui/Canvas.hpp"

#include "engine/object/Engine.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Screen.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "engine/ui/UiNavigation.hpp"

namespace bw {

namespace {

void Collect(const GameObject& object, std::vector<Graphic*>& out) {
    // An inactive object returns before its children are visited, so its whole subtree is left
    // out.
    if (!object.ActiveInHierarchy() || object.IsDestroyRequested()) return;
    for (const auto& c : object.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get());
            g && g->IsActiveAndEnabled() && !g->IsDestroyRequested())
            out.push_back(g);
    for (const Transform* child : object.GetTransform().Children()) Collect(child->GetGameObject(), out);
}

}  // namespace

glm::vec2 Canvas::ScreenSize() const {
    return Screen::Of(GetGameObject().GetEngine()).Size();
}

float Canvas::ScaleFactor() const {
    if (IsWorldSpace()) return 1.0f;
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler != nullptr ? scaler->ScaleFactorFor(ScreenSize()) : 1.0f;
}

glm::vec2 Canvas::Size() const {
    if (IsWorldSpace()) {
        const RectTransform* rect = GetComponent<RectTransform>();
        return rect != nullptr ? rect->sizeDelta : glm::vec2(0.0f);
    }
    // A 2160 pixel wide screen at scale factor 2 is 1080 canvas units wide.
    return ScreenSize() / ScaleFactor();
}

bool Canvas::IsRootCanvas() const {
    // The walk starts at the parent because this canvas would otherwise find itself.
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent())
        if (t->GetGameObject().GetComponent<Canvas>() != nullptr) return false;
    return true;
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    Collect(GetGameObject(), out);
}

void Canvas::OnEnable() {
    Engine& engine = GetGameObject().GetEngine();
    engine.GetOrAddSystem<UiEventSystem>().AddCanvas(*this);
    // Keys and the gamepad reach every canvas's controls; navigation runs after the pointer.
    UiNavigation::Of(engine);
}

void Canvas::OnDisable() {
    // FindSystem rather than GetOrAddSystem, so that disabling a canvas does not create the event
    // system just to leave it.
    if (auto* ui = GetGameObject().GetEngine().FindSystem<UiEventSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace bw
