#pragma once

#include <string>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/TemplateRef.hpp"

namespace bw {

class ComponentRegistry;
class SceneDirector;

// The pause screen over a level: the game stands still (time scale 0, so the sound holds and every
// countdown waits) until the player resumes, restarts the level, opens the settings or leaves to
// the menu. Restart and leave go through the level director, so lives, level events and progress
// are as when the results popup leaves the level. R (the gamepad's Y) restarts at once; back
// resumes.
//
// Drawn at full size at once: there is no game time to animate it in.
class PauseOverlay final : public Behaviour {
public:
    TemplateRef settingsScreen;
    // Set by whoever opens it (the HUD's pause control).
    Ref<SceneDirector> sceneDirector;

    // Stops the game; the time scale it had comes back when the overlay goes.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Resume();
    void Restart();
    void OpenSettings();
    void Leave();

    static void Register(ComponentRegistry& registry);

private:
    void Unpause();
    void Choose(const char* choice);

    double timeScaleBefore_ = 1;
    bool paused_ = false;
    Ref<GameObject> settings_;
};

}  // namespace bw
