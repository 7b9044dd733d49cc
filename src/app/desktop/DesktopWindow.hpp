#pragma once

#include <string>

#include <SDL.h>

namespace bw {

class Engine;

// The game's window: SDL2 with an OpenGL 3.3 core context (functions through libepoxy), vsync,
// high-DPI aware. The engine's Screen follows the drawable size, which on high-DPI displays is
// larger than the window's size in points.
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

    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }

private:
    void UpdateDrawableSize();
    void HandleKey(const SDL_KeyboardEvent& key);
    void FeedPointer(int x, int y, bool down);

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    bool pointerDown_ = false;
};

}  // namespace bw
