#include "engine/ui/CanvasScaler.hpp"

#include <algorithm>
#include <cmath>

namespace bw {

float CanvasScaler::ScaleFactorFor(glm::vec2 screenSize) const {
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f && screenSize.x > 0.0f &&
          screenSize.y > 0.0f))
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace bw
