/*
 * Turns device changes that arrive at any moment into one steady picture per frame. The feeding
 * calls write device-side values and sticky edge flags; EarlyUpdate copies them to the latched
 * side, clears the flags and works out deltas, touch phases and whether keys or pointer acted
 * last. Key, pointer, touch and axis queries then read the latched side alone. Keys are handled as
 * positions in one fixed name list, which sizes keys_ and gives axisKeys_ its values, so text is
 * resolved once at the edge of each call.
 */
#include "engine/input/Input.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"

namespace bw {

namespace {

// Every key name the game understands, lower case. Index = position in this list.
const std::vector<std::string>& KeyNames() {
    // Built on first use and unchanged afterwards: KeyIndices keeps views into these strings, and
    // keys_ and axisKeys_ rely on the positions. The order also decides which key FirstKeyDown
    // picks when several went down in one frame, letters before digits.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (char c = 'a'; c <= 'z'; ++c) n.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
        for (int i = 1; i <= 15; ++i) n.push_back("f" + std::to_string(i));
        for (const char* s :
             {"up",        "down",      "left",       "right",       "space",     "escape",     "return",
              "enter",     "tab",       "backspace",  "delete",      "insert",    "home",       "end",
              "page up",   "page down", "left shift", "right shift", "left ctrl", "right ctrl", "left alt",
              "right alt", "minus",     "equals",     "comma",       "period",    "slash",      "backquote"})
            n.emplace_back(s);
        for (int i = 0; i <= 15; ++i) n.push_back("joystick button " + std::to_string(i));
        return n;
    }();
    return names;
}

// The map's keys are views into the static list, so a lookup needs no temporary string.
const std::unordered_map<std::string_view, std::size_t>& KeyIndices() {
    static const std::unordered_map<std::string_view, std::size_t> indices = [] {
        std::unordered_map<std::string_view, std::size_t> map;
        const auto& names = KeyNames();
        for (std::size_t i = 0; i < names.size(); ++i) map.emplace(names[i], i);
        return map;
    }();
    return indices;
}

// Lower-cases `name` into `buffer`; names longer than any key name come back empty.
std::string_view Lowered(std::string_view name, std::array<char, 32>& buffer) {
    if (name.size() > buffer.size()) return {};
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // Only ASCII capitals are folded, whatever the locale: 'S' becomes 's', while digits,
        // spaces and other bytes pass through.
        buffer[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return {buffer.data(), name.size()};
}

// The lowered view points into the local buffer, so only the index may leave this function.
std::optional<std::size_t> FindKey(std::string_view name) {
    std::array<char, 32> buffer;
    const std::string_view lowered = Lowered(name, buffer);
    const auto& indices = KeyIndices();
    const auto it = indices.find(lowered);
    if (it == indices.end()) return std::nullopt;
    return it->second;
}

}  // namespace

Input::Input(Engine& /*engine*/) : keys_(KeyNames().size()) {
    const char* axisKeyNames[8] = {"d", "right", "a", "left", "w", "up", "s", "down"};
    // Dereferenced without a check, so all eight names must stay in KeyNames. Even slots hold the
    // rebindable letters, odd slots the fixed arrows.
    for (std::size_t i = 0; i < 8; ++i) axisKeys_[i] = *FindKey(axisKeyNames[i]);
}

bool Input::SetMoveKeys(const std::array<std::string, 4>& keys) {
    // Indices are gathered first and stored only once all four names resolve, so a bad last name
    // cannot leave half a binding behind. Duplicates are accepted.
    std::array<std::size_t, 4> found{};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<std::size_t> index = FindKey(keys[i]);
        if (!index) {
            DebugLog::Warning("\"{}\" is not a key name; the move keys stay {}, {}, {}, {}", keys[i],
                              MoveKeys()[0], MoveKeys()[1], MoveKeys()[2], MoveKeys()[3]);
            return false;
        }
        found[i] = *index;
    }
    // Slots of axisKeys_: right 0, left 2, up 4, down 6 (the arrows sit next to them).
    axisKeys_[4] = found[0];
    axisKeys_[2] = found[1];
    axisKeys_[6] = found[2];
    axisKeys_[0] = found[3];
    return true;
}

// Undoes the slot mapping of SetMoveKeys, so the result can be handed straight back to it. Names
// come out in the list's lower-case spelling.
std::array<std::string, 4> Input::MoveKeys() const {
    const auto& names = KeyNames();
    return {names[axisKeys_[4]], names[axisKeys_[2]], names[axisKeys_[6]], names[axisKeys_[0]]};
}

std::string_view Input::FirstKeyDown() const {
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i].pressed) return KeyNames()[i];
    return {};
}

void Input::SetAppFocus(bool focused) {
    if (!focused) {
        ReleaseAll();
        // Only the step from focused to unfocused sets the flag, so repeated losses count once.
        // The flag waits for EarlyUpdate, whereas HasAppFocus changes at once.
        if (appFocus_) deviceFocusLost_ = true;
    }
    appFocus_ = focused;
}

Input& Input::Of(Engine& engine) {
    return engine.GetOrAddSystem<Input>();
}

bool Input::IsKeyName(std::string_view name) {
    return FindKey(name).has_value();
}

std::optional<std::size_t> Input::KeyIndex(std::string_view name, bool reading) const {
    std::optional<std::size_t> index = FindKey(name);
    // Feeding and reading share reported_, so a bad name polled every frame is logged once, at the
    // severity of whichever side used it first. The name is stored as spelled, so "Foo" and "foo"
    // are reported separately.
    if (!index && reported_.find(name) == reported_.end()) {
        reported_.emplace(name);
        if (reading)
            DebugLog::Error(
                "unknown key name \"{}\"; key names look like \"w\", \"space\", \"left shift\", \"f11\"",
                name);
        else
            DebugLog::Warning("input for the unknown key \"{}\" is ignored", name);
    }
    return index;
}

void Input::SetKey(std::string_view name, bool down) {
    const std::optional<std::size_t> index = KeyIndex(name, false);
    if (!index) return;
    KeyState& k = keys_[*index];
    // A repeat of the same state, such as keyboard auto-repeat, must not create another edge.
    if (k.device == down) return;
    k.device = down;
    (down ? k.wentDown : k.wentUp) = true;
}

void Input::SetPointer(glm::vec2 position, bool down) {
    // Stored before the early return, so movement without a button change still reaches the
    // frame's delta.
    pointer_.devicePosition = position;
    if (pointer_.deviceDown == down) return;
    pointer_.deviceDown = down;
    (down ? pointer_.wentDown : pointer_.wentUp) = true;
}

void Input::SetTouch(int id, glm::vec2 position, bool down) {
    // The live record of this finger; an ended one that no frame has reported yet stays behind it.
    auto live = std::find_if(deviceTouches_.begin(), deviceTouches_.end(),
                             [id](const DeviceTouch& t) { return t.id == id && t.down; });
    if (live != deviceTouches_.end()) {
        live->position = position;
        live->down = down;
        return;
    }
    if (!down) return;  // a release of a finger we never saw down
    DeviceTouch t;
    t.id = id;
    t.position = position;
    t.latchedPosition = position;
    deviceTouches_.push_back(t);
}

void Input::SetGamepadStick(glm::vec2 value) {
    // A NaN fails every comparison and could slip through the clamp below into the axes. Infinity
    // is centred as well, not turned into full deflection.
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) {
        DebugLog::Warning("gamepad stick value is not a finite number; centring the stick");
        value = glm::vec2(0.0f);
    }
    deviceStick_ = glm::clamp(value, glm::vec2(-1.0f), glm::vec2(1.0f));
}

// Keys that are down get a release edge, idle ones do not. Touches are marked up, not erased, so
// the coming frames can still report them as Ended. The pointer is released where it stands, which
// avoids a false jump in its delta.
void Input::ReleaseAll() {
    for (KeyState& k : keys_)
        if (k.device) {
            k.device = false;
            k.wentUp = true;
        }
    SetPointer(pointer_.devicePosition, false);
    for (DeviceTouch& t : deviceTouches_) t.down = false;
    deviceStick_ = glm::vec2(0.0f);
}

void Input::EarlyUpdate() {
    for (KeyState& k : keys_) {
        k.held = k.device;
        k.pressed = k.wentDown;
        k.released = k.wentUp;
        k.wentDown = k.wentUp = false;
    }

    PointerState& p = pointer_;
    // Taken before position is overwritten. It spans all moves since the last frame: x going 10,
    // 14, 19 gives 9.
    p.delta = p.devicePosition - p.position;
    p.position = p.devicePosition;
    p.held = p.deviceDown;
    p.pressed = p.wentDown;
    p.released = p.wentUp;
    p.wentDown = p.wentUp = false;

    // A finger that came and went between two frames shows as Began now and Ended next frame, so
    // that every touch is seen beginning and ending.
    touches_.clear();
    for (DeviceTouch& d : deviceTouches_) {
        Touch t;
        t.id = d.id;
        t.position = d.position;
        t.delta = d.position - d.latchedPosition;
        if (d.beganUnseen) {
            t.phase = TouchPhase::Began;
            // Movement before the first report is dropped: a finger that lands at x 100 and slides
            // to 108 begins at 108 with delta 0, and reaching 115 next frame gives 7.
            t.delta = glm::vec2(0.0f);
            d.beganUnseen = false;
        } else if (!d.down) {
            t.phase = TouchPhase::Ended;
            d.endReported = true;
        } else {
            t.phase = t.delta == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        d.latchedPosition = d.position;
        touches_.push_back(t);
    }
    // Runs after the Ended entry was copied to touches_, so readers have this whole frame to see
    // it.
    std::erase_if(deviceTouches_, [](const DeviceTouch& d) { return d.endReported; });

    stick_ = deviceStick_;

    appFocusLost_ = deviceFocusLost_;
    deviceFocusLost_ = false;

    // Keys or the stick moving the thief hide the on-screen stick; a press of the mouse or a finger
    // brings it back.
    bool keysMove = StickAxis(stick_.x) != 0.0f || StickAxis(stick_.y) != 0.0f;
    for (std::size_t index : axisKeys_) keysMove = keysMove || keys_[index].held;
    bool pointerPressed = p.pressed;
    for (const Touch& t : touches_) pointerPressed = pointerPressed || t.phase == TouchPhase::Began;
    // A pointer press wins over keys in the same frame, and with neither the previous answer
    // stands. Held keys count on every frame, so a key kept down takes over again one frame after
    // the press.
    if (pointerPressed)
        keysDriveLast_ = false;
    else if (keysMove)
        keysDriveLast_ = true;
}

// Two touches can share an id for one frame, when a finger lifts and another lands under the same
// id before EarlyUpdate. The older one is returned. The pointer is valid until the next
// EarlyUpdate rebuilds the list.
const Touch* Input::FindTouch(int id) const {
    for (const Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

bool Input::GetKey(std::string_view name) const {
    const std::optional<std::size_t> index = KeyIndex(name, true);
    return index && keys_[*index].held;
}

bool Input::GetKeyDown(std::string_view name) const {
    const std::optional<std::size_t> index = KeyIndex(name, true);
    return index && keys_[*index].pressed;
}

bool Input::GetKeyUp(std::string_view name) const {
    const std::optional<std::size_t> index = KeyIndex(name, true);
    return index && keys_[*index].released;
}

bool Input::AnyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const KeyState& k) { return k.held; });
}

bool Input::AnyKeyDown() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const KeyState& k) { return k.pressed; });
}

void Input::SetGamepadDeadZone(float deadZone) {
    // Written as a negated range test so that NaN is refused too. The value 1 is excluded because
    // StickAxis divides by 1 - deadZone_.
    if (!(deadZone >= 0.0f && deadZone < 1.0f)) {
        DebugLog::Warning("gamepad dead zone {} is outside 0..1 (exclusive); keeping {}", deadZone,
                          deadZone_);
        return;
    }
    deadZone_ = deadZone;
}

float Input::StickAxis(float value) const {
    const float magnitude = std::fabs(value);
    if (magnitude <= deadZone_) return 0.0f;
    // Output grows from 0 at the edge of the dead zone, so there is no jump there. With a dead
    // zone of 0.2, -0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and copysign restores the sign to give
    // -0.5.
    return std::copysign(std::min(1.0f, (magnitude - deadZone_) / (1.0f - deadZone_)), value);
}

float Input::GetAxisRaw(std::string_view axis) const {
    std::size_t plusA, plusB, minusA, minusB;
    float stick;
    if (axis == "Horizontal") {
        plusA = axisKeys_[0], plusB = axisKeys_[1], minusA = axisKeys_[2], minusB = axisKeys_[3];
        stick = stick_.x;
    } else if (axis == "Vertical") {
        plusA = axisKeys_[4], plusB = axisKeys_[5], minusA = axisKeys_[6], minusB = axisKeys_[7];
        stick = stick_.y;
    } else {
        // Axis names are matched exactly, unlike key names, so "horizontal" ends up here.
        if (reported_.find(axis) == reported_.end()) {
            reported_.emplace(axis);
            DebugLog::Error("unknown input axis \"{}\"; the axes are \"Horizontal\" and \"Vertical\"", axis);
        }
        return 0.0f;
    }
    // Two keys for one direction count once, so d and right together still give 1. Opposite
    // directions cancel to 0, and the stick is then consulted although keys are down.
    const float keys = static_cast<float>(KeyHeld(plusA) || KeyHeld(plusB)) -
                       static_cast<float>(KeyHeld(minusA) || KeyHeld(minusB));
    return keys != 0.0f ? keys : StickAxis(stick);
}

}  // namespace bw
