#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/math/Color.hpp"
#include "engine/render/Renderer.hpp"

namespace bw {

class ComponentRegistry;

// A flat picture lying in the object's local XZ plane (a marking on the floor, a camera's spot),
// `size` across, tinted by `tint` on top of the material colour. `sprite` names an image of the
// sprite atlas; an empty name draws a plain disc. A `billboard` sprite stands up facing the camera
// instead (a marker over a character).
class SpriteRenderer final : public Renderer {
public:
    std::string sprite;
    glm::vec2 size{1.0f, 1.0f};
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    bool billboard = false;

    Color Tint() const { return tint; }
    void SetTint(const Color& value) { tint = value; }

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
