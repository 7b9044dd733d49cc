/*
 * Builds tweens of UI values by giving TweenManager::To a getter, a setter, an end value and a
 * duration. The lambdas hold a plain pointer to the component, so they must not run after it is
 * gone; the Ref passed last names it as the tween's target for that reason.
 */
#include "engine/ui/UiTweens.hpp"

#include <glm/vec4.hpp>

#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace bw {

namespace {
glm::vec4 ToVec(const bw::Color& c) {
    return {c.r, c.g, c.b, c.a};
}
bw::Color FromVec(const glm::vec4& v) {
    return {v.x, v.y, v.z, v.w};
}
}  // namespace

// Inside this class plain `Color` means the method, so the type needs its `bw::`.
Tween UiTweens::Color(TweenManager& tweens, Graphic& graphic, const bw::Color& end, double duration) {
    Graphic* g = &graphic;
    return tweens.To([g] { return ToVec(g->color); }, [g](const glm::vec4& v) { g->color = FromVec(v); },
                     ToVec(end), duration, Ref<Object>(g));
}

// Writes alpha alone, so red, green and blue changed during the fade are kept.
Tween UiTweens::Fade(TweenManager& tweens, Graphic& graphic, float alpha, double duration) {
    Graphic* g = &graphic;
    return tweens.To([g] { return g->color.a; }, [g](const float& a) { g->color.a = a; }, alpha, duration,
                     Ref<Object>(g));
}

Tween UiTweens::FillAmount(TweenManager& tweens, Image& image, float end, double duration) {
    Image* i = &image;
    return tweens.To([i] { return i->FillAmount(); }, [i](const float& v) { i->SetFillAmount(v); }, end,
                     duration, Ref<Object>(i));
}

Tween UiTweens::AnchorPos(TweenManager& tweens, RectTransform& rect, const glm::vec2& end, double duration) {
    RectTransform* r = &rect;
    return tweens.To([r] { return r->anchoredPosition; },
                     [r](const glm::vec2& v) { r->anchoredPosition = v; }, end, duration, Ref<Object>(r));
}

}  // namespace bw
