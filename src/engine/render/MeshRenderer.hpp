#pragma once

#include "engine/render/Renderer.hpp"

namespace bw {

class ComponentRegistry;
class MeshFilter;

// Draws the MeshFilter of its object in its material colour.
class MeshRenderer final : public Renderer {
public:
    MeshFilter* Filter() const;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
