#pragma once

#include <string>

#include "engine/ui/Graphic.hpp"

namespace bw {

// A line (or lines) of text in the object's rectangle, in the game's font.
class Text final : public Graphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    Text();

    std::string text;
    int fontSize = 14;  // canvas units
    Alignment alignment = Alignment::UpperLeft;
    bool outline = false;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace bw
