/*
 * Holds the clock's time scale at 0 while the overlay is paused and carries out the player's
 * choice. Awake records the scale and stops the clock, Update stops it again if something else has
 * raised it, and Unpause gives the recorded scale back. Resume, Restart and Leave pass through
 * Choose, which traces and unpauses before they act.
 */
#include "game/ui/PauseOverlay.hpp"

#include "engine/input/Input.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "game/level/SceneDirector.hpp"

namespace bw {

void PauseOverlay::Awake() {
    Clock& clock = GetGameObject().GetEngine().GetClock();
    // Read before the clock is stopped; the other way round, 0 would be recorded and the game
    // would stay still after resuming.
    timeScaleBefore_ = clock.TimeScale();
    clock.SetTimeScale(0);
    paused_ = true;
}

void PauseOverlay::OnDestroy() {
    Unpause();
}

void PauseOverlay::Unpause() {
    // Restores once: after a choice, the later OnDestroy stops here and leaves alone any scale set
    // in between. When the object goes without a choice, OnDestroy is what restarts the clock.
    if (!paused_) return;
    paused_ = false;
    GetGameObject().GetEngine().GetClock().SetTimeScale(timeScaleBefore_);
}

void PauseOverlay::Update() {
    // An advertisement that ends while the overlay is up gives back the time scale it found; the
    // game stays paused, and resumes at that scale.
    Clock& clock = GetGameObject().GetEngine().GetClock();
    if (paused_ && clock.TimeScale() != 0) {
        timeScaleBefore_ = clock.TimeScale();
        clock.SetTimeScale(0);
    }
    // While the settings screen opened from here is up, R does not restart the level.
    if (settings_.Get() != nullptr) return;
    if (Input::Of(GetGameObject().GetEngine()).GetKeyDown("r")) Restart();
}

void PauseOverlay::Choose(const char* choice) {
    TraceHook::Emit("pause_choice", [&] { return nlohmann::ordered_json{{"choice", choice}}; });
    Unpause();
}

void PauseOverlay::Resume() {
    // The first choice clears paused_, so a second click before the object is gone does nothing.
    if (!paused_) return;
    Choose("resume");
    GetGameObject().GetEngine().Destroy(GetGameObject());
}

void PauseOverlay::Restart() {
    if (!paused_) return;
    // Unpausing comes first, so the director starts its work with the game's time scale back.
    Choose("restart");
    if (SceneDirector* d = sceneDirector.Get()) d->RestartLevel();
}

void PauseOverlay::Leave() {
    if (!paused_) return;
    Choose("leave");
    if (SceneDirector* d = sceneDirector.Get()) d->BackToMenu();
}

void PauseOverlay::OpenSettings() {
    // A second click while the settings are open adds no second copy.
    if (settings_.Get() != nullptr || !settingsScreen) return;
    // Over the pause screen, in the same canvas; its own back button closes it.
    Transform* parent = GetTransform().Parent();
    settings_ = &settingsScreen->Instantiate(GetGameObject().GetEngine(), parent);
}

void PauseOverlay::Register(ComponentRegistry& registry) {
    if (registry.Contains("PauseOverlay")) return;
    registry.Register<PauseOverlay>("PauseOverlay")
        .Field("settingsScreen", &PauseOverlay::settingsScreen)
        .Operation("Resume", &PauseOverlay::Resume)
        .Operation("Restart", &PauseOverlay::Restart)
        .Operation("OpenSettings", &PauseOverlay::OpenSettings)
        .Operation("Leave", &PauseOverlay::Leave);
}

}  // namespace bw
