/*
 * Holds the player's settings in one process-wide object and moves them between the store, the
 * engine and the code that reads them. Load replaces a field only when its stored entry is valid,
 * and Save writes the forms Load accepts. After changing Current(), a caller runs Commit, which
 * applies the values and then hands them to the saver, if one is set. The palette and frame-rate
 * flags are not pushed by Apply: SafePalette and FrameRateReadout read them from Current() each
 * frame.
 */
#include "game/ui/Settings.hpp"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/audio/AudioSystem.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "engine/ui/Screen.hpp"
#include "platform/KeyValueStore.hpp"

namespace bw {

namespace {
// A function-local static is built on first use, so a saver can be set even during static
// initialisation.
std::function<void(const Settings&)>& Saver() {
    static std::function<void(const Settings&)> saver;
    return saver;
}
}  // namespace

Settings& Settings::Current() {
    static Settings settings;
    return settings;
}

// Nothing is escaped, so SplitKeys can undo this only for names without a comma.
std::string Settings::JoinKeys(const std::array<std::string, 4>& keys) {
    return keys[0] + "," + keys[1] + "," + keys[2] + "," + keys[3];
}

bool Settings::SplitKeys(const std::string& text, std::array<std::string, 4>& keys) {
    std::array<std::string, 4> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', start);
        // The first three parts must end at a comma and the fourth must not: "a,b,c" fails at the
        // third part, "a,b,c,d,e" at the fourth.
        if ((i < 3) != (comma != std::string::npos)) return false;
        parts[i] = text.substr(start, i < 3 ? comma - start : std::string::npos);
        if (!Input::IsKeyName(parts[i])) return false;
        // After the fourth part comma is npos and the sum wraps to 0, but the loop ends before
        // start is used again.
        start = comma + 1;
    }
    // Assigned only once all four names have passed, so a bad text leaves the caller's keys
    // untouched.
    keys = std::move(parts);
    return true;
}

void Settings::Load(const KeyValueStore& store) {
    auto volume = [&](const char* key, float& out) {
        // A missing entry is normal and passes silently; one that exists but cannot be read as a
        // float gives an empty optional below and is reported.
        if (!store.HasKey(key)) return;
        const std::optional<float> v = store.FindFloat(key);
        // Out-of-range values are refused, not clamped: 1.5 leaves the field as it was.
        if (v && std::isfinite(*v) && *v >= 0.0f && *v <= 1.0f)
            out = *v;
        else
            Report(key, "is not a volume from 0 to 1");
    };
    auto flag = [&](const char* key, bool& out) {
        if (!store.HasKey(key)) return;
        const std::optional<std::int32_t> v = store.FindInt(key);
        // Any other integer is refused, so 2 does not count as true.
        if (v && (*v == 0 || *v == 1))
            out = *v == 1;
        else
            Report(key, "is not 0 or 1");
    };
    auto side = [&](const char* key, int& out) {
        if (!store.HasKey(key)) return;
        const std::optional<std::int32_t> v = store.FindInt(key);
        if (v && *v >= kMinWindowSide && *v <= kMaxWindowSide)
            out = *v;
        else
            Report(key, "is not a window side from 100 to 16384");
    };
    volume(kMusicVolume, musicVolume);
    volume(kEffectsVolume, effectsVolume);
    flag(kMute, mute);
    flag(kFullscreen, fullscreen);
    flag(kColorBlindPalette, colorBlindPalette);
    flag(kShowFrameRate, showFrameRate);
    if (store.HasKey(kMoveKeys)) {
        const std::optional<std::string> keys = store.FindString(kMoveKeys);
        if (!keys || !SplitKeys(*keys, moveKeys)) Report(kMoveKeys, "is not four key names joined by commas");
    }
    if (store.HasKey(kSmoothEdges)) {
        const std::optional<std::string> text = store.FindString(kSmoothEdges);
        const std::optional<SmoothEdges> mode = text ? ParseSmoothEdges(*text) : std::nullopt;
        if (mode)
            smoothEdges = *mode;
        else
            Report(kSmoothEdges, "is not \"auto\", \"on\" or \"off\"");
    }
    // Width and height are checked separately, so one can be taken while the other is refused.
    side(kWindowWidth, windowWidth);
    side(kWindowHeight, windowHeight);
}

void Settings::Save(KeyValueStore& store) const {
    store.SetFloat(kMusicVolume, musicVolume);
    store.SetFloat(kEffectsVolume, effectsVolume);
    store.SetInt(kMute, mute ? 1 : 0);
    store.SetInt(kFullscreen, fullscreen ? 1 : 0);
    store.SetString(kMoveKeys, JoinKeys(moveKeys));
    store.SetInt(kColorBlindPalette, colorBlindPalette ? 1 : 0);
    store.SetInt(kShowFrameRate, showFrameRate ? 1 : 0);
    store.SetString(kSmoothEdges, SmoothEdgesName(smoothEdges));
    // An unset size is not written, and a size stored earlier stays in place.
    if (windowWidth > 0 && windowHeight > 0) {
        store.SetInt(kWindowWidth, windowWidth);
        store.SetInt(kWindowHeight, windowHeight);
    }
}

const char* Settings::SmoothEdgesName(SmoothEdges mode) {
    switch (mode) {
        case SmoothEdges::On:
            return "on";
        case SmoothEdges::Off:
            return "off";
        case SmoothEdges::Auto:
            break;
    }
    return "auto";
}

std::optional<Settings::SmoothEdges> Settings::ParseSmoothEdges(std::string_view text) {
    // Comparing with the names Save writes keeps the two directions in step. The match is exact,
    // so "On" gives an empty result.
    for (SmoothEdges mode : {SmoothEdges::Auto, SmoothEdges::On, SmoothEdges::Off})
        if (text == SmoothEdgesName(mode)) return mode;
    return std::nullopt;
}

// Cycles auto, on, off and back to auto.
Settings::SmoothEdges Settings::NextSmoothEdges(SmoothEdges mode) {
    switch (mode) {
        case SmoothEdges::Auto:
            return SmoothEdges::On;
        case SmoothEdges::On:
            return SmoothEdges::Off;
        case SmoothEdges::Off:
            break;
    }
    return SmoothEdges::Auto;
}

void Settings::Report(const char* key, const char* what) {
    DebugLog::Warning("The stored setting \"{}\" {}; using the default", key, what);
}

void Settings::Apply(Engine& engine) const {
    AudioSystem& audio = AudioSystem::Of(engine);
    // Mute silences the buses but leaves the volume fields alone, so a volume of 0.7 returns when
    // mute goes off.
    audio.SetBusVolume(AudioSystem::kEffectsBus, mute ? 0.0f : effectsVolume);
    audio.SetBusVolume(AudioSystem::kMusicBus, mute ? 0.0f : musicVolume);
    Input::Of(engine).SetMoveKeys(moveKeys);
    Screen& screen = Screen::Of(engine);
    // Requested only on a difference, so committing some other setting does not ask for the
    // current mode again.
    if (screen.Fullscreen() != fullscreen) screen.RequestFullscreen(fullscreen);
}

// Replaces the previous saver; an empty function turns saving off, since Commit tests for it.
void Settings::SetSaver(std::function<void(const Settings&)> saver) {
    Saver() = std::move(saver);
}

void Settings::Commit(Engine& engine) {
    // Applied before saving, so the change is already in effect if the saver throws.
    Current().Apply(engine);
    if (Saver()) Saver()(Current());
}

}  // namespace bw
