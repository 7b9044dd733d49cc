#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class Slider;
class Text;

// The settings page, opened from the pause overlay and from the menu: music and effects volume,
// mute, full screen, the four move keys, the colour-blind-safe palette, the frame-rate readout and
// smooth edges (Auto, On, Off).
// Every change is applied and stored at once (Settings::Commit); back closes the page.
//
// A move key is changed by pressing its button, then the new key; a key that already means
// something (Escape, Enter, Space, R, the arrows, ...) leaves the binding as it was. Meanwhile the
// keys move no focus and press nothing.
class SettingsScreen final : public Behaviour {
public:
    static constexpr const char* kOn = "On";
    static constexpr const char* kOff = "Off";
    static constexpr const char* kPressAKey = "Press a key";
    static constexpr const char* kAuto = "Auto";

    Ref<Slider> musicSlider;
    Ref<Slider> effectsSlider;
    Ref<Text> muteText;
    Ref<Text> fullscreenText;
    Ref<Text> paletteText;
    Ref<Text> frameRateText;
    Ref<Text> smoothEdgesText;
    // Up, left, down, right.
    std::vector<Ref<Text>> keyTexts;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ToggleMute();
    void ToggleFullscreen();
    void TogglePalette();
    void ToggleFrameRate();
    void CycleSmoothEdges();
    // 0 up, 1 left, 2 down, 3 right: the next key pressed becomes that move key.
    void RebindKey(int direction);
    void Close();

    // Whether a move key is waiting for its new key.
    bool IsRebinding() const { return rebinding_.has_value(); }

    static void Register(ComponentRegistry& registry);

private:
    void Refresh();
    void Commit();
    void MusicChanged(float value);
    void EffectsChanged(float value);

    std::optional<int> rebinding_;
    std::int64_t rebindFrame_ = 0;
};

}  // namespace bw
