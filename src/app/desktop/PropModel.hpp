#pragma once

#include <string>
#include <vector>

#include "app/desktop/HumanoidFigure.hpp"
#include "engine/math/Color.hpp"

namespace bw {

// The pieces of a PropRenderer's model, in object space around its origin, `size` across its
// largest side. A coin stands upright facing ±Z (whatever spins the object shows both faces); a
// key lies tilted back toward a camera above and behind it, so its outline reads from the top.
// Pickups are drawn unshaded and cast no shadow.
class PropModel {
public:
    PropModel() = delete;

    // Appends the pieces of `model` in `color` (and shades of it); an unknown model adds none.
    static void Build(const std::string& model, float size, const Color& color,
                      std::vector<HumanoidFigure::Piece>& out);
};

}  // namespace bw
