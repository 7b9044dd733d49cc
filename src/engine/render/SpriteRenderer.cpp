/*
 * Registers the flat picture component and its fields on top of Renderer, whose own registration
 * is run first; a repeated call does nothing.
 */
#include "engine/render/SpriteRenderer.hpp"

#include <stdexcept>
#include <string>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"

namespace bw {

void SpriteRenderer::Register(ComponentRegistry& registry) {
    if (registry.Contains("SpriteRenderer")) return;
    Renderer::Register(registry);
    registry.Register<SpriteRenderer>("SpriteRenderer")
        .Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("size", &SpriteRenderer::size)
        .Field("tint", &SpriteRenderer::tint)
        .Field("billboard", &SpriteRenderer::billboard);
}

}  // namespace bw
