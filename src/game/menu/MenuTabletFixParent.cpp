/*
 * Detects a tablet-shaped screen at start and spaces the menu pages by the strip's width. Update
 * does the layout, repeating it only when the rectangle's size changes.
 */
#include "game/menu/MenuTabletFixParent.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Screen.hpp"
#include "game/menu/MenuTabletFix.hpp"

namespace bw {

void MenuTabletFixParent::Start() {
    rt = GetGameObject().GetComponent<RectTransform>();
    const Screen& screen = Screen::Of(GetGameObject().GetEngine());
    // Decided once, from width over height: 1536 by 2048 gives 0.75 and counts as a tablet, 1080
    // by 1920 gives about 0.56 and does not.
    tabletMode = IsTabletShaped(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
}

void MenuTabletFixParent::Update() {
    RectTransform* rect = rt.Get();
    if (rect == nullptr || !tabletMode) return;
    const UiRect r = rect->Rect();
    const glm::vec2 size = r.max - r.min;
    // laidOutFor_ starts at (-1, -1), which no ordinary rectangle measures, so the first Update
    // lays the pages out.
    if (size == laidOutFor_) return;
    laidOutFor_ = size;
    for (const Ref<MenuTabletFix>& fix : menuTabletFixes)
        if (MenuTabletFix* f = fix.Get()) f->Fix(size.x);
}

void MenuTabletFixParent::Register(ComponentRegistry& registry) {
    if (registry.Contains("MenuTabletFixParent")) return;
    registry.Register<MenuTabletFixParent>("MenuTabletFixParent")
        .Field("menuTabletFixes", &MenuTabletFixParent::menuTabletFixes);
}

}  // namespace bw
