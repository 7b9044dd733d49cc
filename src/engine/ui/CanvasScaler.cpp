/*
 * Works out how many screen pixels one canvas unit covers from the ratios of screen to reference
 * width and height.
 */
#include "engine/ui/CanvasScaler.hpp"

#include <algorithm>
#include <cmath>

namespace bw {

float CanvasScaler::ScaleFactorFor(glm::vec2 screenSize) const {
    // Written as a negated test so that NaN falls back to 1 as well; past it both ratios are
    // positive, as log2 needs.
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f && screenSize.x > 0.0f &&
          screenSize.y > 0.0f))
        return 1.0f;
    const float byWidth = screenSize.x / referenceResolution.x;
    const float byHeight = screenSize.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(byWidth);
    const float logHeight = std::log2(byHeight);
    // Ratios 2 and 0.5 have logs 1 and -1; a match of 0.5 gives 0, so the scale is 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace bw
