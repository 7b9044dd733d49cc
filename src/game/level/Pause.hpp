#pragma once

#include <string>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/TemplateRef.hpp"

namespace bw {

class ComponentRegistry;
class PauseOverlay;

// The HUD's pause control. Its button, back (Escape, the gamepad's B or Start, a phone's back
// button) while the thief is in play, and the window losing the player's attention open the pause
// overlay. Losing the attention pauses over anything, a popup's countdown included, so coming back
// shows the pause overlay rather than a countdown that ran on. Back on a popup is that popup's
// decline and does not come here.
class Pause final : public Behaviour {
public:
    TemplateRef pauseOverlay;

    void Update() override;

    // Opens the pause overlay (nothing when one is open).
    void PauseGame();
    bool IsPaused() const { return overlay_.Get() != nullptr; }

    static void Register(ComponentRegistry& registry);

private:
    void Open(const char* reason);

    Ref<PauseOverlay> overlay_;
};

}  // namespace bw
