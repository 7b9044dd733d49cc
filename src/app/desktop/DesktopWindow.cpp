#include "app/desktop/DesktopWindow.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

#include <epoxy/gl.h>

#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/ui/Screen.hpp"

namespace bw {

namespace {
std::runtime_error SdlError(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }

// SDL's key names, lowered, match the input's names except for a few punctuation keys.
std::string InputKeyName(SDL_Keycode code) {
    switch (code) {
        case SDLK_PAGEUP: return "page up";
        case SDLK_PAGEDOWN: return "page down";
        case SDLK_BACKQUOTE: return "backquote";
        case SDLK_MINUS: return "minus";
        case SDLK_EQUALS: return "equals";
        case SDLK_COMMA: return "comma";
        case SDLK_PERIOD: return "period";
        case SDLK_SLASH: return "slash";
        default: break;
    }
    std::string name = SDL_GetKeyName(code);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}
}  // namespace

DesktopWindow::DesktopWindow(Engine& engine, const std::string& title, int width, int height) : engine_(engine) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw SdlError("cannot start SDL video");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        std::runtime_error error = SdlError("cannot open the window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw error;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        std::runtime_error error = SdlError("cannot create an OpenGL 3.3 core context");
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw error;
    }
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) == 0 && dpi > 0)
        Screen::Of(engine_).SetDpi(dpi);
    UpdateDrawableSize();
}

DesktopWindow::~DesktopWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    // The whole of SDL, not just video: only a full quit lets go of its D-Bus connection.
    SDL_Quit();
}

void DesktopWindow::UpdateDrawableSize() {
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    if (drawableWidth_ > 0 && drawableHeight_ > 0) Screen::Of(engine_).SetSize(drawableWidth_, drawableHeight_);
}

void DesktopWindow::HandleKey(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0) return;
    std::string name = InputKeyName(key.keysym.sym);
    if (Input::IsKeyName(name)) Input::Of(engine_).SetKey(name, key.state == SDL_PRESSED);
}

void DesktopWindow::FeedPointer(int x, int y, bool down) {
    // Mouse coordinates come in window points with y down; the engine wants drawable pixels, y up.
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    float sx = static_cast<float>(drawableWidth_) / static_cast<float>(std::max(w, 1));
    float sy = static_cast<float>(drawableHeight_) / static_cast<float>(std::max(h, 1));
    glm::vec2 position{static_cast<float>(x) * sx, static_cast<float>(drawableHeight_) - static_cast<float>(y) * sy};
    pointerDown_ = down;
    Input::Of(engine_).SetPointer(position, down);
}

bool DesktopWindow::PumpEvents() {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateDrawableSize();
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    pointerDown_ = false;
                    Input::Of(engine_).ReleaseAll();
                }
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: HandleKey(event.key); break;
            case SDL_MOUSEMOTION: FeedPointer(event.motion.x, event.motion.y, pointerDown_); break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) FeedPointer(event.button.x, event.button.y, true);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) FeedPointer(event.button.x, event.button.y, false);
                break;
            default: break;
        }
    }
    return open;
}

void DesktopWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace bw
