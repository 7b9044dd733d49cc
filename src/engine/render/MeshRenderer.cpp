#include "engine/render/MeshRenderer.hpp"

#include <stdexcept>
#include <string>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/MeshFilter.hpp"

namespace bw {

MeshFilter* MeshRenderer::Filter() const { return GetComponent<MeshFilter>(); }

void MeshRenderer::Register(ComponentRegistry& registry) {
    if (registry.Contains("MeshRenderer")) return;
    Renderer::Register(registry);
    registry.Register<MeshRenderer>("MeshRenderer").Base<Renderer>();
}

}  // namespace bw
