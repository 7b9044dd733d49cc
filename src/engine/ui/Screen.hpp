#pragma once

#include <optional>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/object/EngineSystem.hpp"

namespace bw {

class Engine;

// The display the game is shown on: its size in pixels and its density. The front end sets them at
// start-up and whenever the window changes; headless runs keep a portrait phone of 540 × 960.
class Screen final : public EngineSystem {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    // The density at which one density-independent pixel is one pixel.
    static constexpr float kDefaultDpi = 160.0f;

    explicit Screen(Engine& engine);

    // The engine's screen, created on first use.
    static Screen& Of(Engine& engine);

    int Width() const { return width_; }
    int Height() const { return height_; }
    glm::vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    float Dpi() const { return dpi_; }

    // Sizes and densities that are not positive are reported and ignored.
    void SetSize(int width, int height);
    void SetDpi(float dpi);

    // Whether the game fills the display. The front end reports it; the game asks for a change
    // with RequestFullscreen, which the front end takes (TakeFullscreenRequest) and carries out
    // where it can. Headless runs only remember the wish.
    bool Fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }
    void RequestFullscreen(bool fullscreen) { fullscreenRequest_ = fullscreen; }
    std::optional<bool> TakeFullscreenRequest() { return std::exchange(fullscreenRequest_, std::nullopt); }

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    float dpi_ = kDefaultDpi;
    bool fullscreen_ = false;
    std::optional<bool> fullscreenRequest_;
};

}  // namespace bw
