/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into calls on the
 * engine's Input and Screen. PumpEvents drains the queue and hands keys, pointer, fingers and
 * controller buttons to helpers that translate them into the engine's key names and pixel
 * coordinates. A frame runs through BeginFrame, which picks the render target, FinishFrame, which
 * resolves it if it was multisampled, and Swap, in that order. Both halves share the drawable
 * size: input is scaled by it and the multisampled target is sized with it.
 */
#include "app/desktop/DesktopWindow.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include <epoxy/gl.h>

#include "app/desktop/SmoothEdgesChoice.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "engine/ui/Screen.hpp"

namespace bw {

namespace {
// SDL keeps one last error message, so call this right after the failing call, before any cleanup
// that could replace the text.
std::runtime_error SdlError(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

// SDL's key names, lowered, match the input's names except for a few punctuation keys.
std::string InputKeyName(SDL_Keycode code) {
    // These are the keys whose SDL name differs: SDL calls the minus key "-", and page up
    // "PageUp", which lowering would turn into "pageup".
    switch (code) {
        case SDLK_AC_BACK:  // a phone's back button
            return "escape";
        case SDLK_PAGEUP:
            return "page up";
        case SDLK_PAGEDOWN:
            return "page down";
        case SDLK_BACKQUOTE:
            return "backquote";
        case SDLK_MINUS:
            return "minus";
        case SDLK_EQUALS:
            return "equals";
        case SDLK_COMMA:
            return "comma";
        case SDLK_PERIOD:
            return "period";
        case SDLK_SLASH:
            return "slash";
        default:
            break;
    }
    std::string name = SDL_GetKeyName(code);
    // Key names are UTF-8, so a byte can be negative as a plain char, for which std::tolower is
    // undefined; the unsigned char parameter prevents that.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}
}  // namespace

// The destructor does not run when a constructor throws, so the window and context failures below
// undo by hand what was already made.
DesktopWindow::DesktopWindow(Engine& engine, const std::string& title, int width, int height)
    : engine_(engine) {
    // One finger is one touch, not also a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw SdlError("cannot start SDL video");
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The thief's outline through walls is kept off its own visible pixels by the stencil.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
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
    // Creating the context also made it current on this thread, which glGetString needs. The name
    // stays empty if the driver gives none; BeginFrame passes it to the smooth-edges choice.
    if (const GLubyte* renderer = glGetString(GL_RENDERER))
        rendererName_ = reinterpret_cast<const char*>(renderer);
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) == 0 && dpi > 0)
        Screen::Of(engine_).SetDpi(dpi);
    UpdateDrawableSize();
    windowedWidth_ = width;
    windowedHeight_ = height;
    // A game controller is welcome but not needed.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        // The mappings come first because SDL_IsGameController, asked in OpenController, is true
        // only for devices that have one.
        LoadControllerMappings();
        for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i) OpenController(i);
    }
}

DesktopWindow::~DesktopWindow() {
    multisample_.reset();  // its GL objects go while the context is still there
    if (controller_ != nullptr) SDL_GameControllerClose(controller_);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    // The whole of SDL, not just video: only a full quit lets go of its D-Bus connection.
    SDL_Quit();
}

// A size of zero is kept in the fields, where BeginFrame looks for it, but is not passed on, so
// the Screen holds its last real size.
void DesktopWindow::UpdateDrawableSize() {
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    if (drawableWidth_ > 0 && drawableHeight_ > 0)
        Screen::Of(engine_).SetSize(drawableWidth_, drawableHeight_);
}

// Takes a device index, not an instance id. With a controller already held it does nothing, so an
// added event for the one opened at start is harmless.
void DesktopWindow::OpenController(int deviceIndex) {
    if (controller_ != nullptr || !SDL_IsGameController(deviceIndex)) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
}

// A relative or empty XDG_CONFIG_HOME is ignored, as the XDG rules ask. With "/cfg" the result is
// "/cfg/brindlewick"; with neither variable usable it is "./.config/brindlewick", under the
// working directory.
std::string DesktopWindow::ConfigFolder(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
        return std::string(xdgConfigHome) + "/brindlewick";
    return std::string(home != nullptr && home[0] != '\0' ? home : ".") + "/.config/brindlewick";
}

void DesktopWindow::LoadControllerMappings() {
    const std::string file =
        ConfigFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")) + "/" + kControllerDbFile;
    // Opening the file once by itself tells a missing file, which is normal and stays silent, from
    // one SDL cannot take in, which is warned about below.
    if (SDL_RWops* probe = SDL_RWFromFile(file.c_str(), "rb")) {
        SDL_RWclose(probe);
    } else {
        return;  // no file: SDL's own mappings
    }
    const int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
    if (added < 0)
        DebugLog::Warning("Controller mappings in {} not read: {}", file, SDL_GetError());
    else
        DebugLog::Log("{} controller mappings read from {}", added, file);
}

void DesktopWindow::SetFullscreen(bool fullscreen) {
    // Besides saving work, this keeps a repeated call in full screen from storing the display's
    // size as the window's.
    if (fullscreen == fullscreen_) return;
    if (fullscreen) {
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    }
    // Set before any resizing, so that PumpEvents, when the resulting size events arrive, leaves
    // the remembered windowed size alone.
    fullscreen_ = fullscreen;
    SDL_Rect display{0, 0, 0, 0};
    if (fullscreen && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) == 0) {
        // A window manager resizes a full-screen window; without one the window would keep its
        // size while SDL draws for the whole display. Sizing it to the display first, while it is
        // still an ordinary window, does for both.
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    }
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        DebugLog::Warning("Full screen not switched: {}", SDL_GetError());
    // Entering moved and enlarged the ordinary window, so leaving full screen need not bring back
    // the old size and place by itself.
    if (!fullscreen) {
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
    UpdateDrawableSize();
    Screen::Of(engine_).SetFullscreen(fullscreen_);
}

void DesktopWindow::HandleKey(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0) return;
    const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    if (enter && (key.keysym.mod & KMOD_ALT) != 0) {
        // Alt+Enter is the window's, not a press of the focused button.
        if (key.state == SDL_PRESSED) ToggleFullscreen();
        return;
    }
    std::string name = InputKeyName(key.keysym.sym);
    if (Input::IsKeyName(name)) Input::Of(engine_).SetKey(name, key.state == SDL_PRESSED);
}

// A 540 by 960 window on a display of twice the density has a 1080 by 1920 drawable, so both
// scales are 2 and a click at (100, 200) becomes (200, 1920 - 400) = (200, 1520).
void DesktopWindow::FeedPointer(int x, int y, bool down) {
    // Mouse coordinates come in window points with y down; the engine wants drawable pixels, y up.
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    float sx = static_cast<float>(drawableWidth_) / static_cast<float>(std::max(w, 1));
    float sy = static_cast<float>(drawableHeight_) / static_cast<float>(std::max(h, 1));
    glm::vec2 position{static_cast<float>(x) * sx,
                       static_cast<float>(drawableHeight_) - static_cast<float>(y) * sy};
    // Kept for motion events, which PumpEvents passes on with the last known button state.
    pointerDown_ = down;
    Input::Of(engine_).SetPointer(position, down);
}

// A finger's place in fingers_ is its touch id, and -1 marks a free place. With two fingers down
// as 0 and 1, lifting the first frees 0 for the next finger while the other stays 1. Motion also
// arrives with `down` true, so a finger still moving after the list was cleared gets a place
// again.
void DesktopWindow::FeedFinger(const SDL_TouchFingerEvent& finger, bool down) {
    auto it = std::find(fingers_.begin(), fingers_.end(), finger.fingerId);
    if (it == fingers_.end()) {
        // A release for a finger not on the list, such as one held when focus was lost, has
        // nothing to end.
        if (!down) return;
        // The first free place: ids stay small and are reused, as on phones.
        it = std::find(fingers_.begin(), fingers_.end(), SDL_FingerID(-1));
        if (it == fingers_.end())
            it = fingers_.insert(fingers_.end(), finger.fingerId);
        else
            *it = finger.fingerId;
    }
    const int id = static_cast<int>(it - fingers_.begin());
    // Finger positions are 0..1 across the window with y down.
    const glm::vec2 position{finger.x * static_cast<float>(drawableWidth_),
                             (1.0f - finger.y) * static_cast<float>(drawableHeight_)};
    Input::Of(engine_).SetTouch(id, position, down);
    // Marked free rather than erased, as erasing would shift the later fingers to other ids.
    if (!down) *it = SDL_FingerID(-1);
}

void DesktopWindow::FeedButton(Uint8 button, bool down) {
    const char* key = nullptr;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            key = "space";
            break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_START:
            key = "escape";
            break;
        case SDL_CONTROLLER_BUTTON_Y:
            key = "r";
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = "up";
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = "down";
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            key = "left";
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            key = "right";
            break;
        default:
            // Leaving here keeps a null key from reaching SetKey.
            return;
    }
    Input::Of(engine_).SetKey(key, down);
}

// A close request only clears `open`; the events still queued behind it are handled before the
// result goes back to the caller.
bool DesktopWindow::PumpEvents() {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (followFocus_) Input::Of(engine_).SetAppFocus(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (followFocus_) Input::Of(engine_).SetAppFocus(true);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    UpdateDrawableSize();
                    if (!fullscreen_) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
                }
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    // Releases that happen while another window has the focus may not arrive here,
                    // so what is held is forgotten now; otherwise later mouse motion would be
                    // passed on with the button still down.
                    pointerDown_ = false;
                    fingers_.clear();
                    if (followFocus_)
                        Input::Of(engine_).SetAppFocus(false);
                    else
                        Input::Of(engine_).ReleaseAll();
                }
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && followFocus_)
                    Input::Of(engine_).SetAppFocus(true);
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                HandleKey(event.key);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID)
                    FeedPointer(event.motion.x, event.motion.y, pointerDown_);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                    FeedPointer(event.button.x, event.button.y, event.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
                FeedFinger(event.tfinger, true);
                break;
            case SDL_FINGERUP:
                FeedFinger(event.tfinger, false);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                OpenController(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // Only the controller in use matters. `which` is an instance id here, unlike in
                // the added event, so it is compared with the id of the open controller's
                // joystick.
                if (controller_ != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(
                                                  controller_)) == event.cdevice.which) {
                    SDL_GameControllerClose(controller_);
                    controller_ = nullptr;
                    // A stick pushed at the moment of unplugging sends no further axis events, so
                    // it is centred here.
                    Input::Of(engine_).SetGamepadStick({0, 0});
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                // The event names one axis, but SetGamepadStick takes both, so both are read
                // afresh.
                if (controller_ != nullptr && (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                                               event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)) {
                    // Stick y is up in the engine, down in SDL; the dead zone is the engine's.
                    auto axis = [&](SDL_GameControllerAxis a) {
                        // SDL's axis runs from -32768 to 32767: the lowest value divides to about
                        // -1.00003, which the clamp brings back to -1.
                        return std::clamp(
                            static_cast<float>(SDL_GameControllerGetAxis(controller_, a)) / 32767.0f, -1.0f,
                            1.0f);
                    };
                    Input::Of(engine_).SetGamepadStick(
                        {axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                FeedButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            default:
                break;
        }
    }
    return open;
}

void DesktopWindow::SetSmoothEdges(Settings::SmoothEdges mode, bool forced) {
    smoothEdges_ = mode;
    smoothEdgesForced_ = forced;
}

void DesktopWindow::BeginFrame() {
    const std::pair<Settings::SmoothEdges, bool> wish{smoothEdges_, smoothEdgesForced_};
    // An empty chosenFor_ differs from any pair, so the first frame always makes a choice. A
    // change of the forced flag alone counts too.
    if (chosenFor_ != wish) {
        chosenFor_ = wish;
        const SmoothEdgesChoice choice =
            SmoothEdgesChoice::Make(smoothEdges_, rendererName_, smoothEdgesForced_);
        multisample_.reset();
        if (choice.on) {
            multisample_ = std::make_unique<MultisampleTarget>(SmoothEdgesChoice::kSamples);
            DebugLog::Log("Smooth edges on ({}x multisampling): {}", multisample_->Samples(), choice.reason);
        } else {
            DebugLog::Log("Smooth edges off: {}", choice.reason);
        }
    }
    // Cleared first, so that on each path but a successful Begin the frame goes straight to the
    // back buffer and FinishFrame has nothing to resolve.
    drawingMultisampled_ = false;
    // A minimised window has nothing to draw into; that is no failure.
    if (!multisample_ || drawableWidth_ <= 0 || drawableHeight_ <= 0) return;
    if (multisample_->Begin(drawableWidth_, drawableHeight_)) {
        drawingMultisampled_ = true;
        return;
    }
    // Kept off until the wish changes again, so that the warning comes once.
    DebugLog::Warning("Smooth edges off: this OpenGL cannot make a multisampled framebuffer of {}x{}",
                      drawableWidth_, drawableHeight_);
    multisample_.reset();
}

void DesktopWindow::FinishFrame() {
    // The flag is set only after a successful Begin, and multisample_ is not reset between then
    // and here, so the pointer is valid.
    if (drawingMultisampled_) multisample_->Resolve();
}

void DesktopWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace bw
