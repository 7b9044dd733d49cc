#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "app/desktop/MultisampleTarget.hpp"
#include "game/ui/Settings.hpp"

namespace bw {

class Engine;

// The game's window: SDL2 with an OpenGL 3.3 core context (functions through libepoxy), vsync,
// high-DPI aware. The engine's Screen follows the drawable size, which on high-DPI displays is
// larger than the window's size in points.
//
// It feeds the devices into the engine's Input: keys by name, the left mouse button as the
// pointer, each finger on a touch screen as a touch (SDL's mouse made up from touches is turned
// off, so that one finger is not routed twice), and the first game controller: its left stick as
// the gamepad stick, A as "space" (press), B, Back and Start as "escape" (back, pause), Y as "r"
// (quick restart), the d-pad as the arrows. SDL's controller mappings are extended from
// gamecontrollerdb.txt in the configuration folder when there is one. Losing the window's focus
// (or the app going to the background) is passed on as the app losing the player's attention.
// Alt+Enter switches between the window and full screen (F11 does too, through the engine's input,
// so that scripts can press it).
//
// A frame is drawn between BeginFrame and FinishFrame: with smooth edges on, into a multisampled
// framebuffer that FinishFrame resolves into the back buffer (before a screenshot reads it and the
// swap shows it); otherwise straight into the back buffer.
class DesktopWindow {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    // Throws std::runtime_error with SDL's reason when the window or the context cannot be made.
    DesktopWindow(Engine& engine, const std::string& title, int width = kDefaultWidth,
                  int height = kDefaultHeight);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Handles the pending window and device events; false once the window was asked to close.
    bool PumpEvents();
    // The smooth-edges wish for the coming frames; `forced` when the command line gave it (which
    // the log then names as the reason). The choice is made, and logged, again only when it changes.
    void SetSmoothEdges(Settings::SmoothEdges mode, bool forced = false);
    void BeginFrame();
    void FinishFrame();
    // Whether the frame begun last is drawn into the multisampled framebuffer.
    bool SmoothEdgesOn() const { return drawingMultisampled_; }
    // GL_RENDERER of the context, as the driver names itself.
    const std::string& RendererName() const { return rendererName_; }
    void Swap();
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    // Fills the display, or goes back to the window's last size and place. Without a window manager
    // nothing would resize the window for full screen, so it is sized to the display here.
    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const { return fullscreen_; }
    // The window's size in points while not in full screen (what is remembered for next time).
    int WindowedWidth() const { return windowedWidth_; }
    int WindowedHeight() const { return windowedHeight_; }
    // Whether focus changes reach the engine (picture runs ignore them).
    void SetFollowFocus(bool follow) { followFocus_ = follow; }

    // $XDG_CONFIG_HOME/brindlewick (else ~/.config/brindlewick), for given environment values.
    static std::string ConfigFolder(const char* xdgConfigHome, const char* home);
    static constexpr const char* kControllerDbFile = "gamecontrollerdb.txt";

    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }

private:
    void UpdateDrawableSize();
    void HandleKey(const SDL_KeyboardEvent& key);
    void FeedPointer(int x, int y, bool down);
    void FeedFinger(const SDL_TouchFingerEvent& finger, bool down);
    void FeedButton(Uint8 button, bool down);
    void OpenController(int deviceIndex);
    void LoadControllerMappings();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    bool pointerDown_ = false;
    bool fullscreen_ = false;
    bool followFocus_ = true;
    int windowedWidth_ = 0, windowedHeight_ = 0;
    int windowedX_ = SDL_WINDOWPOS_CENTERED, windowedY_ = SDL_WINDOWPOS_CENTERED;
    SDL_GameController* controller_ = nullptr;
    std::string rendererName_;
    Settings::SmoothEdges smoothEdges_ = Settings::SmoothEdges::Auto;
    bool smoothEdgesForced_ = false;
    // The mode the current target was chosen for; empty until the first frame.
    std::optional<std::pair<Settings::SmoothEdges, bool>> chosenFor_;
    std::unique_ptr<MultisampleTarget> multisample_;
    bool drawingMultisampled_ = false;
    // Touch ids given to the fingers down, by their place: a finger gets the first free one.
    std::vector<SDL_FingerID> fingers_;
};

}  // namespace bw
