#include "engine/render/Renderer.hpp"

#include <stdexcept>
#include <string>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"

namespace bw {

void Renderer::Register(ComponentRegistry& registry) {
    if (registry.Contains("Renderer")) return;
    registry.Register<Renderer>("Renderer")
        .Field("color", &Renderer::color)
        .Field("castShadows", &Renderer::castShadows);
}

}  // namespace bw
