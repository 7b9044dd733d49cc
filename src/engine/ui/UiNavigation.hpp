#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/events/Event.hpp"
#include "engine/object/EngineSystem.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class Behaviour;
class Engine;
class GameObject;
class Input;
class UiEventSystem;

// Keyboard and gamepad use of the UI, next to the pointer: one control has the focus, the arrow
// keys (the gamepad's d-pad feeds them) and the gamepad's left stick move it to the nearest control
// in that direction, Tab and Shift+Tab go through the controls in drawing order, and Enter, Space
// (the gamepad's A) press it. On a focused slider left and right change the value instead.
//
// The controls are every interactable button and slider that a finger could tap: active, drawn, with
// their centre on the screen (not on a page of a strip beside the one shown), and not covered there
// by another raycast target (a popup's dark overlay hides what is below it, so only the top-most
// popup's controls are reachable). Nothing more is needed for a screen to work with keys. A button
// marked `navigable` false is left to the pointer (the HUD's pause button, which Escape reaches
// anyway).
//
// When the focused control goes away or gets covered, the first reachable control in drawing order
// takes the focus, so an opening popup starts on its first (main) button.
//
// Back (Escape, the gamepad's B and Start, a phone's back button) presses the top-most reachable
// button marked `cancel` (a popup's decline control); with none, it raises `BackPressed` for the
// game (open the pause overlay, ask whether to quit).
//
// Runs at the start of the frame after the pointer has been routed, on unscaled time, so it works
// while the game is paused.
class UiNavigation final : public EngineSystem {
public:
    enum class Direction { Up, Down, Left, Right };

    // A held direction moves once, then again after kRepeatDelay and every kRepeatInterval.
    static constexpr double kRepeatDelay = 0.4;
    static constexpr double kRepeatInterval = 0.12;
    // Stick deflection that counts as a direction, and the one below which it is let go.
    static constexpr float kStickPress = 0.5f;
    static constexpr float kStickRelease = 0.3f;

    explicit UiNavigation(Engine& engine);

    static UiNavigation& Of(Engine& engine);

    // The focused control's object; nullptr when no control is reachable.
    GameObject* Focused() const;
    bool IsFocused(const GameObject& object) const { return Focused() == &object; }
    // Gives the focus to `object` if it is a reachable control; false otherwise.
    bool SetFocus(GameObject& object);
    // The reachable controls, in drawing order (as of the last frame).
    const std::vector<Ref<GameObject>>& Reachable();

    void Move(Direction direction);
    // Presses the focused button; false with nothing to press.
    bool Submit();
    // Back as described above; true when a cancel button was pressed.
    bool Back();

    // While a screen waits for a key of its own (a key binding being changed), the keys are left to
    // it: no move, press or back happens here.
    void SetKeysSuspended(bool suspended) { keysSuspended_ = suspended; }
    bool KeysSuspended() const { return keysSuspended_; }

    // Back with no cancel control on screen: raised at once, and readable for the rest of the frame.
    Event<> BackPressed;
    bool BackUnhandledThisFrame() const { return backUnhandled_; }

    void EarlyUpdate() override;

private:
    struct Held {
        bool down = false;
        double nextAt = 0;
    };

    void Collect();
    void KeepFocusReachable();
    bool Step(Held& held, bool down, double now);
    void Tab(bool backwards);

    Engine& engine_;
    Input& input_;
    UiEventSystem& ui_;
    std::vector<Ref<GameObject>> reachable_;
    Ref<GameObject> focused_;
    Held directions_[4];
    bool backUnhandled_ = false;
    bool keysSuspended_ = false;
};

}  // namespace bw
