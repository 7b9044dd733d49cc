/*
 * Slides the menu bar between its resting position and y = 0, leaving x unchanged. Start stores
 * the resting position and both slides are built from it, so Start has to run before HideMenu or
 * ShowMenu.
 */
#include "game/menu/BottomMenu.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/menu/SmoothMove.hpp"

namespace bw {

void BottomMenu::Start() {
    if (!rt) rt = GetGameObject().GetComponent<RectTransform>();
    if (RectTransform* r = rt.Get()) startedAncoredPos = r->anchoredPosition;
}

void BottomMenu::HideMenu() {
    // Begins at the stored resting position, whereas ShowMenu begins wherever the bar is at that
    // moment.
    Slide(startedAncoredPos, {startedAncoredPos.x, 0.0f});
}

void BottomMenu::ShowMenu() {
    if (RectTransform* r = rt.Get()) Slide(r->anchoredPosition, startedAncoredPos);
}

void BottomMenu::Slide(glm::vec2 from, glm::vec2 to) {
    // The callback keeps its own Ref and looks the rect up on each step, so a step without a rect
    // does nothing.
    Ref<RectTransform> r = rt;
    StartRoutine(SmoothMove::Run(glm::vec3(from, 0.0f), glm::vec3(to, 0.0f), easing, [r](glm::vec3 p) {
        if (RectTransform* t = r.Get()) t->anchoredPosition = glm::vec2(p);
    }));
}

void BottomMenu::Register(ComponentRegistry& registry) {
    if (registry.Contains("BottomMenu")) return;
    registry.Register<BottomMenu>("BottomMenu")
        .Field("rt", &BottomMenu::rt)
        .Field("easing", &BottomMenu::easing)
        .Field("heroPage", &BottomMenu::heroPage)
        .Field("battlePage", &BottomMenu::battlePage)
        .Field("shopPage", &BottomMenu::shopPage)
        .Operation("HideMenu", &BottomMenu::HideMenu)
        .Operation("ShowMenu", &BottomMenu::ShowMenu);
}

}  // namespace bw
