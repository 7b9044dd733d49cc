#pragma once

#include <string>

#include "engine/ui/Graphic.hpp"

namespace bw {

class ComponentRegistry;

// A sprite from the game's atlas (or a plain rectangle when `sprite` is empty), tinted by `color`.
// A filled image shows only `FillAmount()` of itself: radial fills go clockwise from the top,
// horizontal ones from the left, vertical ones from the bottom.
class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Radial360, Horizontal, Vertical };

    std::string sprite;
    Type type = Type::Simple;  // "imageType" in scene files, where "type" names the component
    FillMethod fillMethod = FillMethod::Radial360;

    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    void Awake() override;

private:
    friend void RegisterUiComponents(ComponentRegistry&);
    float fillAmount_ = 1.0f;
};

}  // namespace bw
