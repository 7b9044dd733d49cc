#pragma once

#include <cstdint>

#include "engine/tween/TweenSettings.hpp"

namespace bw {

// Handle to one tween, made by a TweenManager; its setters are TweenSettings'.
class Tween : public TweenSettings<Tween> {
public:
    Tween() = default;

private:
    friend class TweenManager;
    Tween(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : TweenSettings(manager, index, generation) {}
};

}  // namespace bw
