#pragma once

#include <string>

#include "engine/render/Renderer.hpp"

namespace bw {

class ComponentRegistry;
class MeshFilter;

// Draws the MeshFilter of its object in its material colour. `surface` gives a solid a simple
// material drawn over that colour: "plain", "tiles" (floor tiles), "planks" (boards, for crates
// and boxes) or "stone" (a wall: stone courses on its sides, shaded toward the floor, a light top
// and a soft shadow on the floor around its foot).
class MeshRenderer final : public Renderer {
public:
    std::string surface = "plain";

    static bool IsKnownSurface(const std::string& surface);
    MeshFilter* Filter() const;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
