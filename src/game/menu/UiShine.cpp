/*
 * Makes a glow image breathe by fading its alpha up and down until told to stop. The glow object
 * is active just between Play and Stop, and the playing flag keeps a second Play from disturbing a
 * running one.
 */
#include "game/menu/UiShine.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/UiTweens.hpp"

namespace bw {

void UiShine::Awake() {
    if (Image* g = glow.Get()) g->GetGameObject().SetActive(false);
}

void UiShine::OnDestroy() {
    tw_.Kill();
}

void UiShine::Play() {
    // Without this check a repeated Play would jump the alpha back to zero and overwrite the
    // handle of the running tween, which Stop could then no longer kill.
    if (playing_) return;
    playing_ = true;
    Image* g = glow.Get();
    if (g == nullptr) return;
    g->GetGameObject().SetActive(true);
    g->color.a = 0.0f;
    // Yoyo runs every other loop backwards, so the alpha goes from 0 to strength and back in twice
    // kHalf, with no jump at the turn.
    tw_ = UiTweens::Fade(GetGameObject().GetEngine().Tweens(), *g, strength, kHalf)
              .SetLoops(-1, LoopType::Yoyo);
}

void UiShine::Stop() {
    // Clearing the flag lets the next Play start afresh; calling Stop when nothing is playing
    // leaves the glow hidden.
    playing_ = false;
    tw_.Kill();
    if (Image* g = glow.Get()) g->GetGameObject().SetActive(false);
}

void UiShine::Register(ComponentRegistry& registry) {
    if (registry.Contains("UiShine")) return;
    registry.Register<UiShine>("UiShine")
        .Field("glow", &UiShine::glow)
        .Field("strength", &UiShine::strength)
        .Operation("Play", &UiShine::Play)
        .Operation("Stop", &UiShine::Stop);
}

}  // namespace bw
