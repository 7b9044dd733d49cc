/*
 * Holds the display's size and density behind setters that log a bad value and keep the previous
 * one.
 */
#include "engine/ui/Screen.hpp"

#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"

namespace bw {

Screen::Screen(Engine& /*engine*/) {}

Screen& Screen::Of(Engine& engine) {
    return engine.GetOrAddSystem<Screen>();
}

void Screen::SetSize(int width, int height) {
    // One bad side rejects both, so width and height change together.
    if (width <= 0 || height <= 0) {
        DebugLog::Warning("screen size {} x {} is not positive; keeping {} x {}", width, height, width_,
                          height_);
        return;
    }
    width_ = width;
    height_ = height;
}

void Screen::SetDpi(float dpi) {
    // The negated test also rejects NaN, for which the comparison is false.
    if (!(dpi > 0.0f)) {
        DebugLog::Warning("screen density {} dpi is not positive; keeping {}", dpi, dpi_);
        return;
    }
    dpi_ = dpi;
}

}  // namespace bw
