/*
 * Opens the pause overlay for three reasons: lost focus, an unhandled back press, or the pause
 * button. `Update` polls the first two each frame, `PauseGame` serves the third, and they all end
 * in `Open`. The paused state is not a flag but the `overlay_` reference to the open overlay, so
 * it ends when that overlay is gone.
 */
#include "game/level/Pause.hpp"

#include "engine/input/Input.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/ui/UiNavigation.hpp"
#include "game/level/MainCanvas.hpp"
#include "game/level/SceneDirector.hpp"
#include "game/ui/PauseOverlay.hpp"

namespace bw {

void Pause::Update() {
    if (IsPaused()) return;
    Engine& engine = GetGameObject().GetEngine();
    // Checked before back and before the director's state, so losing focus pauses even during a
    // fight or after the level is finished.
    if (Input::Of(engine).AppFocusLost()) {
        Open("focus");
        return;
    }
    if (!UiNavigation::Of(engine).BackUnhandledThisFrame()) return;
    // Back pauses only while the thief is in play: during a fight or after the gate a popup owns it.
    const SceneDirector* director = engine.FindObjectOfType<SceneDirector>();
    // Without a director there is no fight or finished level to respect, so back pauses.
    if (director != nullptr && (director->isFighting || director->levelFinished)) return;
    Open("back");
}

void Pause::PauseGame() {
    if (!IsPaused()) Open("button");
}

void Pause::Open(const char* reason) {
    if (!pauseOverlay) return;
    Engine& engine = GetGameObject().GetEngine();
    // Over everything else of the HUD, popups included.
    MainCanvas* hud = engine.FindObjectOfType<MainCanvas>();
    // Without a HUD the overlay goes beside this control, under the same parent.
    Transform* parent = hud != nullptr ? &hud->GetTransform() : GetTransform().Parent();
    GameObject& overlay = pauseOverlay->Instantiate(engine, parent);
    overlay.GetTransform().SetAsLastSibling();
    PauseOverlay* p = overlay.GetComponent<PauseOverlay>();
    if (p != nullptr) p->sceneDirector = engine.FindObjectOfType<SceneDirector>();
    // Stays null when the template's root has no `PauseOverlay`; `IsPaused` then reports false
    // although a copy was made.
    overlay_ = p;
    TraceHook::Emit("pause", [&] { return nlohmann::ordered_json{{"reason", reason}}; });
}

void Pause::Register(ComponentRegistry& registry) {
    if (registry.Contains("Pause")) return;
    registry.Register<Pause>("Pause")
        .Field("pauseOverlay", &Pause::pauseOverlay)
        .Operation("PauseGame", &Pause::PauseGame);
}

}  // namespace bw
