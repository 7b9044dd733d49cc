/*
 * Makes the character figure known to the component registry and limits its `part` and `hat`
 * fields to fixed lists of names. Register sets up the Renderer base and the plain fields first,
 * then walks the resulting field list and wraps the checks of those two. A wrapped check runs the
 * earlier one, then adds the name test; an empty string means the value passed.
 */
#include "engine/render/HumanoidRenderer.hpp"

#include <string>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/scene/FieldInfo.hpp"

namespace bw {

// The match is exact and case-sensitive: "head" passes, "Head" does not.
bool HumanoidRenderer::IsKnownPart(const std::string& part) {
    return part == "whole" || part == "head" || part == "body";
}

bool HumanoidRenderer::IsKnownHat(const std::string& hat) {
    return hat == "none" || hat == "cap" || hat == "beanie";
}

void HumanoidRenderer::Register(ComponentRegistry& registry) {
    // A second call ends here, so the two checks are not wrapped twice.
    if (registry.Contains("HumanoidRenderer")) return;
    Renderer::Register(registry);
    ComponentType& type = registry.Register<HumanoidRenderer>("HumanoidRenderer")
                              .Base<Renderer>()
                              .Field("part", &HumanoidRenderer::part)
                              .Field("secondaryColor", &HumanoidRenderer::secondaryColor)
                              .Field("height", &HumanoidRenderer::height)
                              .Field("width", &HumanoidRenderer::width)
                              .Field("hat", &HumanoidRenderer::hat)
                              .Field("mask", &HumanoidRenderer::mask)
                              .Field("pack", &HumanoidRenderer::pack)
                              .Type();
    for (FieldInfo& field : type.fields) {
        if (field.name == "part") {
            // Copied by value into the lambda: `field.check` is overwritten next, and this local
            // is gone by the time the new check runs.
            auto check = field.check;
            field.check = [check](const nlohmann::ordered_json& value, const FieldContext& context) {
                std::string error = check(value, context);
                if (error.empty() && !IsKnownPart(value.get<std::string>()))
                    error =
                        "unknown part \"" + value.get<std::string>() + "\" (expected whole, head or body)";
                return error;
            };
        } else if (field.name == "hat") {
            auto check = field.check;
            field.check = [check](const nlohmann::ordered_json& value, const FieldContext& context) {
                std::string error = check(value, context);
                // Reading a string from a JSON value of another kind throws, so the earlier check
                // must pass first.
                if (error.empty() && !IsKnownHat(value.get<std::string>()))
                    error = "unknown hat \"" + value.get<std::string>() + "\" (expected none, cap or beanie)";
                return error;
            };
        }
    }
}

}  // namespace bw
