#pragma once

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

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    float dpi_ = kDefaultDpi;
};

}  // namespace bw
