/*
 * Registers the prop component on top of Renderer and wraps the check of its `model` field, so
 * that a value must pass the field's own check and then name a known model.
 */
#include "engine/render/PropRenderer.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/scene/FieldInfo.hpp"

namespace bw {

bool PropRenderer::IsKnownModel(const std::string& model) {
    return model == "coin" || model == "key";
}

void PropRenderer::Register(ComponentRegistry& registry) {
    // Without this return, a repeated call would register the type again and add another layer to
    // the model check.
    if (registry.Contains("PropRenderer")) return;
    Renderer::Register(registry);
    ComponentType& type = registry.Register<PropRenderer>("PropRenderer")
                              .Base<Renderer>()
                              .Field("model", &PropRenderer::model)
                              .Field("size", &PropRenderer::size)
                              .Type();
    for (FieldInfo& field : type.fields) {
        if (field.name != "model") continue;
        auto check = field.check;
        field.check = [check](const nlohmann::ordered_json& value, const FieldContext& context) {
            std::string error = check(value, context);
            // The order matters: reading a number as a string here would throw instead of giving
            // an error text.
            if (error.empty() && !IsKnownModel(value.get<std::string>()))
                error = "unknown model \"" + value.get<std::string>() + "\" (expected coin or key)";
            return error;
        };
    }
}

}  // namespace bw
