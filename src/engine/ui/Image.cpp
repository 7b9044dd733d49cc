#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>

namespace bw {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

// A scene file may hold any number; the image only ever shows 0..1.
void Image::Awake() {
    SetFillAmount(fillAmount_);
}

}  // namespace bw
