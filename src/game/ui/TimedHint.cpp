/*
 * Start records the alphas of the graphics on and below this object, and Update scales those
 * recorded values rather than the current ones, so the fade is linear and does not compound from
 * frame to frame.
 */
#include "game/ui/TimedHint.hpp"

#include <algorithm>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"

namespace bw {

void TimedHint::Start() {
    shownAt_ = Time();
    alphas_.clear();
    graphics_.clear();
    for (Graphic* g : GetGameObject().GetComponentsInChildren<Graphic>(true)) {
        g->raycastTarget = false;
        graphics_.emplace_back(g);
        // Two entries per graphic, colour then outline, with 0 as filler when it is no Text, so
        // graphic n owns entries 2n and 2n + 1.
        alphas_.push_back(g->color.a);
        const Text* text = dynamic_cast<const Text*>(g);
        alphas_.push_back(text != nullptr ? text->outlineColor.a : 0.0f);
    }
}

void TimedHint::Update() {
    const double shown = Time() - shownAt_;
    if (shown < seconds) return;
    // With the default 4 and 0.6 seconds, 4.3 seconds shown leaves 0.5, so an alpha of 0.8 is
    // drawn as 0.4. A fadeSeconds of zero or less gives 0 and ends the hint at once.
    const float left =
        std::min(1.0f, fadeSeconds > 0 ? 1.0f - static_cast<float>((shown - seconds) / fadeSeconds) : 0.0f);
    if (left <= 0.0f) {
        GetGameObject().SetActive(false);
        return;
    }
    for (std::size_t n = 0; n < graphics_.size(); ++n) {
        Graphic* g = graphics_[n].Get();
        // A graphic that is gone is skipped but keeps its index, so the alpha pairs still line up.
        if (g == nullptr) continue;
        g->color.a = alphas_[2 * n] * left;
        if (Text* text = dynamic_cast<Text*>(g)) text->outlineColor.a = alphas_[2 * n + 1] * left;
    }
}

void TimedHint::Register(ComponentRegistry& registry) {
    if (registry.Contains("TimedHint")) return;
    registry.Register<TimedHint>("TimedHint")
        .Field("seconds", &TimedHint::seconds)
        .Field("fadeSeconds", &TimedHint::fadeSeconds);
}

}  // namespace bw
