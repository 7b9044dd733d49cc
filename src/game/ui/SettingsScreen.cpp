/*
 * Keeps the widgets of the settings page and the shared Settings::Current() in step. Start fills
 * the widgets and listens to the sliders; a slider event, a toggle or an accepted move key then
 * changes the settings object and goes through Commit, which applies and saves it and redraws the
 * texts. Rebinding spans several frames: RebindKey suspends the navigation keys and notes the
 * direction, and Update waits for a key. That suspension has to end on each way out, in Update or
 * in OnDestroy.
 */
#include "game/ui/SettingsScreen.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/input/Input.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiNavigation.hpp"
#include "game/ui/Settings.hpp"

namespace bw {

namespace {

// Indexed by direction like Settings::moveKeys and keyTexts, so the three orders must stay the
// same.
const char* kDirectionNames[4] = {"Up", "Left", "Down", "Right"};

std::string KeyLabel(const std::string& key) {
    std::string label = key;
    // Only one-character names are raised: "w" shows as "W", longer names stay as they are. The
    // cast to unsigned char is needed because toupper is undefined for negative char values.
    if (label.size() == 1) label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}

// Keys that already mean something else in a level or on a screen.
bool Reserved(std::string_view key) {
    for (const char* k :
         {"escape", "return", "enter", "space", "tab", "r", "up", "down", "left", "right", "f11", "f12"})
        if (key == k) return true;
    // A prefix test, so a name such as "joystick button 0" is refused without being listed.
    return key.starts_with("joystick");
}

}  // namespace

void SettingsScreen::Start() {
    const Settings& s = Settings::Current();
    if (Slider* m = musicSlider.Get()) {
        // Set without notifying and before the handler is added, so filling the slider does not
        // write back the settings just read.
        m->SetValueWithoutNotify(s.musicVolume);
        m->onValueChanged.Add(this, &SettingsScreen::MusicChanged);
    }
    if (Slider* e = effectsSlider.Get()) {
        e->SetValueWithoutNotify(s.effectsVolume);
        e->onValueChanged.Add(this, &SettingsScreen::EffectsChanged);
    }
    Refresh();
    TraceHook::Emit("popup_open", [&] { return nlohmann::ordered_json{{"popup", "SettingsScreen"}}; });
}

void SettingsScreen::OnDestroy() {
    // The page can go away while a key is still awaited; without this the navigation keys would
    // stay suspended after it.
    if (rebinding_) UiNavigation::Of(GetGameObject().GetEngine()).SetKeysSuspended(false);
    if (Slider* m = musicSlider.Get()) m->onValueChanged.Remove(this, &SettingsScreen::MusicChanged);
    if (Slider* e = effectsSlider.Get()) e->onValueChanged.Remove(this, &SettingsScreen::EffectsChanged);
}

// Redraws the texts only, as the sliders show their own values. A text that is not there is
// skipped.
void SettingsScreen::Refresh() {
    const Settings& s = Settings::Current();
    auto onOff = [](Ref<Text>& text, bool on) {
        if (Text* t = text.Get()) t->SetText(on ? kOn : kOff);
    };
    onOff(muteText, s.mute);
    onOff(fullscreenText, s.fullscreen);
    onOff(paletteText, s.colorBlindPalette);
    onOff(frameRateText, s.showFrameRate);
    if (Text* t = smoothEdgesText.Get())
        t->SetText(s.smoothEdges == Settings::SmoothEdges::Auto ? kAuto
                   : s.smoothEdges == Settings::SmoothEdges::On ? kOn
                                                                : kOff);
    // Bounded by the list as well, so a page with fewer than four key texts still works. While no
    // key is awaited rebinding_ is empty and equals no index, so each text shows its key.
    for (int i = 0; i < 4 && i < static_cast<int>(keyTexts.size()); ++i)
        if (Text* t = keyTexts[static_cast<std::size_t>(i)].Get())
            t->SetText(std::string(kDirectionNames[i]) + ": " +
                       (rebinding_ == i ? kPressAKey : KeyLabel(s.moveKeys[static_cast<std::size_t>(i)])));
}

// The caller changes Settings::Current() first; this takes no value and passes on whatever is
// there.
void SettingsScreen::Commit() {
    Settings::Commit(GetGameObject().GetEngine());
    Refresh();
}

void SettingsScreen::MusicChanged(float value) {
    Settings::Current().musicVolume = value;
    Commit();
}

void SettingsScreen::EffectsChanged(float value) {
    Settings::Current().effectsVolume = value;
    Commit();
}

void SettingsScreen::ToggleMute() {
    Settings::Current().mute = !Settings::Current().mute;
    Commit();
}

void SettingsScreen::ToggleFullscreen() {
    Settings::Current().fullscreen = !Settings::Current().fullscreen;
    Commit();
}

void SettingsScreen::TogglePalette() {
    Settings::Current().colorBlindPalette = !Settings::Current().colorBlindPalette;
    Commit();
}

void SettingsScreen::ToggleFrameRate() {
    Settings::Current().showFrameRate = !Settings::Current().showFrameRate;
    Commit();
}

void SettingsScreen::CycleSmoothEdges() {
    Settings::Current().smoothEdges = Settings::NextSmoothEdges(Settings::Current().smoothEdges);
    Commit();
}

// Choosing another direction while one is waiting moves the wait to the new one. A direction
// outside 0 to 3 changes nothing.
void SettingsScreen::RebindKey(int direction) {
    if (direction < 0 || direction > 3) return;
    rebinding_ = direction;
    UiNavigation::Of(GetGameObject().GetEngine()).SetKeysSuspended(true);
    // The key or click that chose the button is not the new key: listen from the next frame.
    rebindFrame_ = GetGameObject().GetEngine().GetClock().FrameCount();
    Refresh();
}

void SettingsScreen::Update() {
    if (!rebinding_) return;
    Engine& engine = GetGameObject().GetEngine();
    // If the button was chosen in frame 500, frame 501 is the first that can supply the key.
    if (engine.GetClock().FrameCount() <= rebindFrame_) return;
    const std::string_view key = Input::Of(engine).FirstKeyDown();
    if (key.empty()) return;
    const std::size_t slot = static_cast<std::size_t>(*rebinding_);
    // Cleared before Commit or Refresh runs, or the text would still ask for a key. A reserved key
    // ends the wait too, and Refresh brings the old label back.
    rebinding_.reset();
    UiNavigation::Of(engine).SetKeysSuspended(false);
    if (!Reserved(key)) {
        // With w, a, s, d and Up waiting, pressing s first gives Down the old w, then Up takes s:
        // s, a, w, d. Writing the slot first would lose the w that Down must receive. Pressing the
        // direction's own key leaves the four as they were.
        std::array<std::string, 4>& keys = Settings::Current().moveKeys;
        // A key moves one way only: the direction that had it takes this one's old key.
        for (std::string& other : keys)
            if (other == key) other = keys[slot];
        keys[slot] = std::string(key);
        Commit();
        return;
    }
    Refresh();
}

void SettingsScreen::Close() {
    Engine& engine = GetGameObject().GetEngine();
    // Nothing is saved here, because each change was committed when it was made.
    engine.Destroy(GetGameObject());
}

void SettingsScreen::Register(ComponentRegistry& registry) {
    // A second call on the same registry leaves the first registration in place.
    if (registry.Contains("SettingsScreen")) return;
    registry.Register<SettingsScreen>("SettingsScreen")
        .Field("musicSlider", &SettingsScreen::musicSlider)
        .Field("effectsSlider", &SettingsScreen::effectsSlider)
        .Field("muteText", &SettingsScreen::muteText)
        .Field("fullscreenText", &SettingsScreen::fullscreenText)
        .Field("paletteText", &SettingsScreen::paletteText)
        .Field("frameRateText", &SettingsScreen::frameRateText)
        .Field("smoothEdgesText", &SettingsScreen::smoothEdgesText)
        .Field("keyTexts", &SettingsScreen::keyTexts)
        .Operation("ToggleMute", &SettingsScreen::ToggleMute)
        .Operation("ToggleFullscreen", &SettingsScreen::ToggleFullscreen)
        .Operation("TogglePalette", &SettingsScreen::TogglePalette)
        .Operation("ToggleFrameRate", &SettingsScreen::ToggleFrameRate)
        .Operation("CycleSmoothEdges", &SettingsScreen::CycleSmoothEdges)
        .Operation("RebindKey", &SettingsScreen::RebindKey)
        .Operation("Close", &SettingsScreen::Close);
}

}  // namespace bw
