#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Touch.hpp"
#include "engine/object/EngineSystem.hpp"

namespace bw {

class Engine;

// The devices as game code sees them during one frame: keys by name, the mouse pointer, touches,
// the gamepad's left stick and the raw "Horizontal" / "Vertical" axes.
//
// The front end (and the scripted-input player) feed device changes at any time with the Set*
// calls; the state is latched once per frame in EarlyUpdate, so every reader in a frame sees the
// same values and the pressed / released edges last exactly one frame. A press and a release fed
// between two frames still show as pressed and released in the next one. Feed before Tick (or from
// a system added before this one), or the change shows a frame later.
//
// Positions are screen pixels with the origin at the bottom left and y up; stick y is up.
class Input final : public EngineSystem {
public:
    // The mouse pointer's id in pointer events; touches use their own ids (0 and up).
    static constexpr int kMousePointerId = -1;
    static constexpr float kDefaultGamepadDeadZone = 0.19f;

    explicit Input(Engine& engine);

    // The engine's input, created on first use.
    static Input& Of(Engine& engine);

    // --- Feeding (front end, scripted input) ---
    // Key names are case-insensitive: "w", "space", "escape", "left shift", "f11", "7", ...
    // Unknown names are reported once and ignored.
    void SetKey(std::string_view name, bool down);
    void SetPointer(glm::vec2 position, bool down);
    void SetTouch(int id, glm::vec2 position, bool down);
    void SetGamepadStick(glm::vec2 value);
    // Releases every key, the pointer and every touch and centres the stick (the window lost focus).
    void ReleaseAll();
    // The window (or the app on a phone) lost or regained the player's attention. Losing it also
    // releases everything, as ReleaseAll does.
    void SetAppFocus(bool focused);

    // --- Reading (game code; the state latched at the start of the frame) ---
    bool GetKey(std::string_view name) const;      // held
    bool GetKeyDown(std::string_view name) const;  // went down since the last frame
    bool GetKeyUp(std::string_view name) const;    // went up since the last frame
    bool AnyKey() const;
    bool AnyKeyDown() const;
    static bool IsKeyName(std::string_view name);

    glm::vec2 PointerPosition() const { return pointer_.position; }
    glm::vec2 PointerDelta() const { return pointer_.delta; }
    bool PointerHeld() const { return pointer_.held; }
    bool PointerPressed() const { return pointer_.pressed; }
    bool PointerReleased() const { return pointer_.released; }

    // This frame's touches, in the order the fingers first touched.
    const std::vector<Touch>& Touches() const { return touches_; }
    const Touch* FindTouch(int id) const;

    // Whether the app has the player's attention, and whether it lost it since the last frame.
    bool HasAppFocus() const { return appFocus_; }
    bool AppFocusLost() const { return appFocusLost_; }

    // The first key that went down this frame (in the order of the key list), or empty.
    std::string_view FirstKeyDown() const;

    // What moved the thief last: keys or the gamepad stick (true) against a press of the mouse or
    // a finger (false). The on-screen stick hides while the keys drive it.
    bool KeysDriveLast() const { return keysDriveLast_; }

    glm::vec2 GamepadStick() const { return stick_; }
    float GamepadDeadZone() const { return deadZone_; }
    void SetGamepadDeadZone(float deadZone);

    // "Horizontal": right key minus left key; "Vertical": up key minus down key, where each direction
    // has its move key (w, a, s, d unless rebound) and its arrow. When the keys give 0 the gamepad
    // stick's value is used: 0 inside the dead zone, rescaled to 0..1 beyond it.
    float GetAxisRaw(std::string_view axis) const;

    // The move keys in the order up, left, down, right. A name that is not a key is reported and
    // the whole binding is kept as it was; false then.
    bool SetMoveKeys(const std::array<std::string, 4>& keys);
    std::array<std::string, 4> MoveKeys() const;
    static std::array<std::string, 4> DefaultMoveKeys() { return {"w", "a", "s", "d"}; }

    void EarlyUpdate() override;

private:
    struct KeyState {
        bool device = false;  // as last fed
        bool wentDown = false;
        bool wentUp = false;
        bool held = false;  // latched
        bool pressed = false;
        bool released = false;
    };
    struct PointerState {
        glm::vec2 devicePosition{0.0f};
        bool deviceDown = false;
        bool wentDown = false;
        bool wentUp = false;
        glm::vec2 position{0.0f};
        glm::vec2 delta{0.0f};
        bool held = false;
        bool pressed = false;
        bool released = false;
    };
    struct DeviceTouch {
        int id = 0;
        glm::vec2 position{0.0f};
        glm::vec2 latchedPosition{0.0f};
        bool down = true;
        bool beganUnseen = true;  // no frame has reported it yet
        bool endReported = false;
    };

    std::optional<std::size_t> KeyIndex(std::string_view name, bool reading) const;
    bool KeyHeld(std::size_t index) const { return keys_[index].held; }
    float StickAxis(float value) const;

    std::vector<KeyState> keys_;
    PointerState pointer_;
    std::vector<DeviceTouch> deviceTouches_;
    std::vector<Touch> touches_;
    glm::vec2 deviceStick_{0.0f};
    glm::vec2 stick_{0.0f};
    float deadZone_ = kDefaultGamepadDeadZone;
    bool appFocus_ = true;
    bool deviceFocusLost_ = false;
    bool appFocusLost_ = false;
    bool keysDriveLast_ = false;
    std::size_t axisKeys_[8] = {};                         // d, right, a, left, w, up, s, down
    mutable std::set<std::string, std::less<>> reported_;  // unknown names already reported
};

}  // namespace bw
