#pragma once

#include <string>
#include <vector>

#include <SDL.h>

namespace bw {

class Engine;

// The game's window: SDL2 with an OpenGL 3.3 core context (functions through libepoxy), vsync,
// high-DPI aware. The engine's Screen follows the drawable size, which on high-DPI displays is
// larger than the window's size in points.
//
// It feeds the devices into the engine's Input: keys by name, the left mouse button as the
// pointer, each finger on a touch screen as a touch (SDL's mouse made up from touches is turned
// off, so that one finger is not routed twice), and the first game controller: its left stick as
// the gamepad stick, A as "space", B as "escape", Start as "return", the d-pad as the arrows.
// F11 switches between the window and full screen.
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
    void Swap();
    void ToggleFullscreen();
    bool Fullscreen() const { return fullscreen_; }

    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }

private:
    void UpdateDrawableSize();
    void HandleKey(const SDL_KeyboardEvent& key);
    void FeedPointer(int x, int y, bool down);
    void FeedFinger(const SDL_TouchFingerEvent& finger, bool down);
    void FeedButton(Uint8 button, bool down);
    void OpenController(int deviceIndex);

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    bool pointerDown_ = false;
    bool fullscreen_ = false;
    SDL_GameController* controller_ = nullptr;
    // Touch ids given to the fingers down, by their place: a finger gets the first free one.
    std::vector<SDL_FingerID> fingers_;
};

}  // namespace bw
