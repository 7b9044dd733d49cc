#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

class Engine;
class KeyValueStore;

// The player's settings: volumes, mute, full screen, the move keys, the colour-blind-safe palette
// of vision cones and alarms, the frame-rate readout, smooth (anti-aliased) edges, and the window's
// last size. They live in the
// persistent store next to the progress record, one key each, and are applied at start and
// whenever the settings screen changes one.
//
// A stored value of the wrong kind or out of range is reported and the default kept, so a damaged
// entry never stops the game.
class Settings {
public:
    static constexpr const char* kMusicVolume = "settings_music_volume";
    static constexpr const char* kEffectsVolume = "settings_effects_volume";
    static constexpr const char* kMute = "settings_mute";
    static constexpr const char* kFullscreen = "settings_fullscreen";
    static constexpr const char* kMoveKeys = "settings_move_keys";
    static constexpr const char* kColorBlindPalette = "settings_colorblind_palette";
    static constexpr const char* kShowFrameRate = "settings_show_fps";
    static constexpr const char* kSmoothEdges = "settings_smooth_edges";
    static constexpr const char* kWindowWidth = "window_width";
    static constexpr const char* kWindowHeight = "window_height";
    static constexpr int kMinWindowSide = 100;
    static constexpr int kMaxWindowSide = 16384;

    float musicVolume = 0.8f;
    float effectsVolume = 1.0f;
    bool mute = false;
    bool fullscreen = false;
    // Up, left, down, right; the arrow keys always move too.
    std::array<std::string, 4> moveKeys{"w", "a", "s", "d"};
    bool colorBlindPalette = false;
    bool showFrameRate = false;
    // Anti-aliased edges of the 3D scene. Auto leaves the choice to the renderer (on, except where
    // the graphics are drawn in software and it would cost too much of the frame).
    enum class SmoothEdges { Auto, On, Off };
    SmoothEdges smoothEdges = SmoothEdges::Auto;
    // The window's size in points when it was last closed; 0 when never stored.
    int windowWidth = 0;
    int windowHeight = 0;

    // The process's settings (what the game applies and the settings screen edits).
    static Settings& Current();

    // "w,a,s,d" and back; false (and `keys` untouched) unless four key names.
    static std::string JoinKeys(const std::array<std::string, 4>& keys);
    static bool SplitKeys(const std::string& text, std::array<std::string, 4>& keys);

    // "auto", "on", "off" (as stored and as the command line says them) and back.
    static const char* SmoothEdgesName(SmoothEdges mode);
    static std::optional<SmoothEdges> ParseSmoothEdges(std::string_view text);
    // The next one in the settings screen's cycle: Auto, On, Off, Auto...
    static SmoothEdges NextSmoothEdges(SmoothEdges mode);

    // Missing keys keep their defaults; see the class comment for damaged ones.
    void Load(const KeyValueStore& store);
    void Save(KeyValueStore& store) const;

    // Sound bus volumes, the move keys and the full-screen wish, into the engine.
    void Apply(Engine& engine) const;

    // Where changed settings are written; the front end points it at the persistent store. Without
    // one, changes last until the game quits.
    static void SetSaver(std::function<void(const Settings&)> saver);
    // Applies the current settings and writes them (the settings screen, after each change).
    static void Commit(Engine& engine);

private:
    static void Report(const char* key, const char* what);
};

}  // namespace bw
