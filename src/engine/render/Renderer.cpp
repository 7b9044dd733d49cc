/*
 * Registers the fields shared by the drawn components and limits `pattern` to a fixed list of
 * names. The derived renderers' Register methods call this one before registering themselves, so
 * it runs many times and has to be repeatable.
 */
#include "engine/render/Renderer.hpp"

#include <stdexcept>
#include <string>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldInfo.hpp"

namespace bw {

bool Renderer::IsKnownPattern(const std::string& pattern) {
    return pattern == "plain" || pattern == "stripes" || pattern == "dots" || pattern == "pulse";
}

void Renderer::Register(ComponentRegistry& registry) {
    // Later calls from other derived renderers stop here, leaving the type and its wrapped check
    // alone.
    if (registry.Contains("Renderer")) return;
    ComponentType& type = registry.Register<Renderer>("Renderer")
                              .Field("color", &Renderer::color)
                              .Field("castShadows", &Renderer::castShadows)
                              .Field("pattern", &Renderer::pattern)
                              .Type();
    for (FieldInfo& field : type.fields) {
        if (field.name != "pattern") continue;
        // Kept by value so that the field's own check lives on inside its replacement.
        auto check = field.check;
        field.check = [check](const nlohmann::ordered_json& value, const FieldContext& context) {
            std::string error = check(value, context);
            if (error.empty() && !IsKnownPattern(value.get<std::string>()))
                error = "unknown pattern \"" + value.get<std::string>() +
                        "\" (expected plain, stripes, dots or pulse)";
            return error;
        };
    }
}

}  // namespace bw
