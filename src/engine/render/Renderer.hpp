#pragma once

#include <string>

#include "engine/math/Color.hpp"
#include "engine/object/Behaviour.hpp"

namespace bw {

class ComponentRegistry;

// Something drawn in the world. Switching the behaviour off hides it; `color` is its material's
// colour (alpha below 1 draws it translucent). Each object has its own material, so tweening one
// renderer's colour leaves the others alone. `pattern` marks a translucent surface so that its
// meaning shows by more than its colour: "plain", "stripes" (bands across it), "dots" or "pulse"
// (brighter, beating).
class Renderer : public Behaviour {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool castShadows = true;
    std::string pattern = "plain";

    static bool IsKnownPattern(const std::string& pattern);

    Color MaterialColor() const { return color; }
    void SetMaterialColor(const Color& value) { color = value; }

    static void Register(ComponentRegistry& registry);

protected:
    Renderer() = default;
};

}  // namespace bw
