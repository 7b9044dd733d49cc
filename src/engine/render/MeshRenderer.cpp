/*
 * Registers the mesh-drawing component on top of Renderer and accepts only known names for its
 * `surface` field. Filter links it to the shape it draws by looking for a MeshFilter through
 * GetComponent.
 */
#include "engine/render/MeshRenderer.hpp"

#include <stdexcept>
#include <string>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/scene/FieldInfo.hpp"

namespace bw {

// The lookup is made on each call and no pointer is kept here, so the result follows the object's
// present components.
MeshFilter* MeshRenderer::Filter() const {
    return GetComponent<MeshFilter>();
}

bool MeshRenderer::IsKnownSurface(const std::string& surface) {
    return surface == "plain" || surface == "tiles" || surface == "planks" || surface == "stone";
}

void MeshRenderer::Register(ComponentRegistry& registry) {
    if (registry.Contains("MeshRenderer")) return;
    Renderer::Register(registry);
    ComponentType& type = registry.Register<MeshRenderer>("MeshRenderer")
                              .Base<Renderer>()
                              .Field("surface", &MeshRenderer::surface)
                              .Type();
    for (FieldInfo& field : type.fields) {
        if (field.name != "surface") continue;
        // The new check owns a copy of the old one; a reference would lead back to the replaced
        // check or to a dead local.
        auto check = field.check;
        field.check = [check](const nlohmann::ordered_json& value, const FieldContext& context) {
            std::string error = check(value, context);
            if (error.empty() && !IsKnownSurface(value.get<std::string>()))
                error = "unknown surface \"" + value.get<std::string>() +
                        "\" (expected plain, tiles, planks or stone)";
            return error;
        };
    }
}

}  // namespace bw
