#pragma once

#include <glm/vec2.hpp>

#include "engine/object/Component.hpp"

namespace bw {

// Scales a canvas with the screen: the layout is authored for `referenceResolution` and stretched to
// the screen's width, its height, a blend of the two, or so that the whole reference area fits.
class CanvasScaler final : public Component {
public:
    enum class ScreenMatchMode {
        // By matchWidthOrHeight below.
        MatchWidthOrHeight,
        // The smaller of the two ratios: the reference area always fits inside the screen, so that
        // nothing laid out inside it is ever cut, in portrait or landscape; the canvas grows along
        // the longer side.
        Expand,
        // The larger of the two: the screen always fits inside the reference area.
        Shrink,
    };

    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height; in between the two scale ratios are blended in log space,
    // so that 0.5 on a screen twice as wide and half as tall keeps the scale at 1.
    float matchWidthOrHeight = 0.0f;

    // Screen pixels per canvas unit for a screen of `screenSize` pixels.
    float ScaleFactorFor(glm::vec2 screenSize) const;
};

}  // namespace bw
