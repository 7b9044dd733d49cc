#pragma once

#include <glm/vec2.hpp>

#include "engine/object/Component.hpp"

namespace bw {

// Scales a canvas with the screen: the layout is authored for `referenceResolution` and stretched to
// the screen's width, its height, or a blend of the two.
class CanvasScaler final : public Component {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 matches the width, 1 the height; in between the two scale ratios are blended in log space,
    // so that 0.5 on a screen twice as wide and half as tall keeps the scale at 1.
    float matchWidthOrHeight = 0.0f;

    // Screen pixels per canvas unit for a screen of `screenSize` pixels.
    float ScaleFactorFor(glm::vec2 screenSize) const;
};

}  // namespace bw
