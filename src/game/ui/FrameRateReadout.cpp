/*
 * Polls the setting each frame, switches the text on or off when it changes, and rewrites the
 * number when the refresh time has come.
 */
#include "game/ui/FrameRateReadout.hpp"

#include <fmt/format.h>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/Settings.hpp"

namespace bw {

void FrameRateReadout::Update() {
    Text* t = text.Get();
    if (t == nullptr) return;
    const bool show = Settings::Current().showFrameRate;
    // shown_ starts true, so with the setting off the first update hides the text.
    if (show != shown_) {
        shown_ = show;
        t->SetEnabled(show);
        next_ = 0;
    }
    if (!show) return;
    const Clock& clock = GetGameObject().GetEngine().GetClock();
    // A zero frame time would divide by zero below.
    if (clock.UnscaledTime() < next_ || !(clock.UnscaledDeltaTime() > 0)) return;
    // The cast truncates: 0.016 s gives 62.5, shown as 62.
    t->SetText(fmt::format("FPS: {}", static_cast<int>(1.0 / clock.UnscaledDeltaTime())));
    next_ = clock.UnscaledTime() + kRefresh;
}

void FrameRateReadout::Register(ComponentRegistry& registry) {
    if (registry.Contains("FrameRateReadout")) return;
    registry.Register<FrameRateReadout>("FrameRateReadout").Field("text", &FrameRateReadout::text);
}

}  // namespace bw
