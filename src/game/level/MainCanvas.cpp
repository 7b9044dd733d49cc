/*
 * Keeps the texts of the level HUD up to date and fades the steering prompt in and out. The coin
 * balance follows the PlayerStats::GoldChanged event from Awake to OnDestroy, the frame rate is
 * refreshed by Update, and the other counters change when their Render methods are called. Parts
 * the HUD ought to have are checked through `missing_`, which logs an absent one; optional parts
 * are skipped silently.
 */
#include "game/level/MainCanvas.hpp"

#include <fmt/format.h>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTweens.hpp"
#include "game/core/Config.hpp"
#include "game/progress/PlayerStats.hpp"
#include "game/ui/CanvasHelper.hpp"

namespace bw {

namespace {
constexpr double kPromptFade = 0.3;
}

void MainCanvas::Awake() {
    PlayerStats::GoldChanged.Add(this, &MainCanvas::GoldChanged);
    // Called directly because the event is only heard from now on, and the balance has to be shown
    // before the first change.
    GoldChanged();
    canvasHelper = GetGameObject().GetComponent<CanvasHelper>();
    // Not every HUD has the debug readouts.
    if (Text* fps = _fpsText.Get()) fps->GetGameObject().SetActive(false);
    if (Text* level = level_text.Get()) level->GetGameObject().SetActive(false);
}

void MainCanvas::OnDestroy() {
    // The event was given this object's address in Awake, so the entry must go before the object
    // does.
    PlayerStats::GoldChanged.Remove(this, &MainCanvas::GoldChanged);
}

void MainCanvas::Update() {
    if (!Config::debugMode) return;
    const Clock& clock = GetGameObject().GetEngine().GetClock();
    // Unscaled time keeps the readout independent of the game's time scale. The test for a
    // positive frame time also guards the division: 0.016 s gives 62, the fraction being cut off,
    // while 0 would have no result.
    if (clock.UnscaledTime() > _timer && clock.UnscaledDeltaTime() > 0) {
        if (Text* fps = _fpsText.Get())
            fps->SetText(fmt::format("FPS: {}", static_cast<int>(1.0 / clock.UnscaledDeltaTime())));
        _timer = clock.UnscaledTime() + _hudRefreshRate;
    }
}

void MainCanvas::RenderChestsText(int total, int current, bool /*needAnimation*/) {
    if (Text* t = missing_.Need(chestsText.Get(), "chestsText", "the chest count"))
        t->SetText(fmt::format("{}/{}", current, total));
    // With 5 chests in total, 4 found gives "1 chest left" and 5 found gives the exit message. A
    // level with no chests shows an empty text, as there was nothing to complete.
    if (Text* t = chestsLeftText.Get()) {
        const int left = total - current;
        if (left > 0)
            t->SetText(fmt::format("{} {} left", left, left == 1 ? "chest" : "chests"));
        else
            t->SetText(total > 0 ? "Exit open: run!" : "");
    }
}

void MainCanvas::RenderCoinsText(int total, int current, bool /*needAnimation*/) {
    if (Text* t = missing_.Need(coinsText.Get(), "coinsText", "the coin count"))
        t->SetText(fmt::format("{}/{}", current, total));
}

void MainCanvas::SetLevel(const std::string& levelName) {
    // The text is written in debug mode only, and a HUD without this readout is accepted.
    if (Text* level = level_text.Get(); Config::debugMode && level) level->SetText("Lvl: " + levelName);
}

void MainCanvas::GoldChanged() {
    if (Text* total = coinsTotalText.Get()) total->SetText(std::to_string(PlayerStats::Coins()));
}

void MainCanvas::ShowPrompt() {
    TweenManager& tweens = GetGameObject().GetEngine().Tweens();
    // Each picture is handled on its own, so one still appears when the other is missing. Both are
    // reported under the same part name, so the log gets one line even if both are absent.
    for (Image* image : {infinity.Get(), finger.Get()}) {
        if (missing_.Need(image, "infinity or finger", "the steering prompt") == nullptr) continue;
        // The object must be active for the fade to be seen, since HidePrompt switches it off when
        // it ends.
        image->GetGameObject().SetActive(true);
        UiTweens::Color(tweens, *image, Color(1, 1, 1, 1), kPromptFade);
    }
}

void MainCanvas::HidePrompt() {
    TweenManager& tweens = GetGameObject().GetEngine().Tweens();
    // Needs both pictures, unlike ShowPrompt: if either is missing, neither is faded or switched
    // off.
    if (!missing_.Need(infinity && finger, "infinity or finger", "the steering prompt")) return;
    UiTweens::Color(tweens, *infinity, Color(1, 1, 1, 0), kPromptFade);
    // The callback captures copies of the references and not this object, so it can run after the
    // HUD is gone. Both fades last equally long, so the one callback on the second serves to
    // switch off both pictures.
    Ref<Image> inf = infinity, fin = finger;
    UiTweens::Color(tweens, *finger, Color(1, 1, 1, 0), kPromptFade).OnComplete([inf, fin] {
        // The HUD may be gone by the end of the fade.
        if (Image* i = inf.Get()) i->GetGameObject().SetActive(false);
        if (Image* f = fin.Get()) f->GetGameObject().SetActive(false);
    });
}

void MainCanvas::Register(ComponentRegistry& registry) {
    if (registry.Contains("MainCanvas")) return;
    registry.Register<MainCanvas>("MainCanvas")
        .Field("chestsText", &MainCanvas::chestsText)
        .Field("chestsLeftText", &MainCanvas::chestsLeftText)
        .Field("coinsText", &MainCanvas::coinsText)
        .Field("infinity", &MainCanvas::infinity)
        .Field("finger", &MainCanvas::finger)
        .Field("coinsTotalText", &MainCanvas::coinsTotalText)
        .Field("_fpsText", &MainCanvas::_fpsText)
        .Field("level_text", &MainCanvas::level_text)
        .Field("_hudRefreshRate", &MainCanvas::_hudRefreshRate)
        .Operation("ShowPrompt", &MainCanvas::ShowPrompt)
        .Operation("HidePrompt", &MainCanvas::HidePrompt);
}

}  // namespace bw
