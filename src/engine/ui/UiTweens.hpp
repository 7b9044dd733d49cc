#pragma once

#include <glm/vec2.hpp>

#include "engine/math/Color.hpp"
#include "engine/tween/Tween.hpp"

namespace bw {

class Graphic;
class Image;
class RectTransform;
class TweenManager;

// Tweens of UI values, each with its component as the target (the tween dies with it).
class UiTweens {
public:
    UiTweens() = delete;
    static Tween Color(TweenManager& tweens, Graphic& graphic, const bw::Color& end, double duration);
    // The alpha alone.
    static Tween Fade(TweenManager& tweens, Graphic& graphic, float alpha, double duration);
    static Tween FillAmount(TweenManager& tweens, Image& image, float end, double duration);
    static Tween AnchorPos(TweenManager& tweens, RectTransform& rect, const glm::vec2& end, double duration);
};

}  // namespace bw
