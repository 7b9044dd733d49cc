/*
 * Registers the component that holds an object's shape, and narrows its `shape` field to the
 * primitive names accepted by IsKnownShape. Register takes the field list back from the registry
 * and replaces the check of that one field with a stricter one built around it.
 */
#include "engine/render/MeshFilter.hpp"

#include <stdexcept>
#include <string>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldInfo.hpp"

namespace bw {

bool MeshFilter::IsKnownShape(const std::string& shape) {
    return shape == "box" || shape == "sphere" || shape == "capsule" || shape == "cylinder" ||
           shape == "quad";
}

void MeshFilter::Register(ComponentRegistry& registry) {
    // Returning early on a repeated call keeps the shape check from being wrapped again.
    if (registry.Contains("MeshFilter")) return;
    ComponentType& type = registry.Register<MeshFilter>("MeshFilter")
                              .Field("shape", &MeshFilter::shape)
                              .Field("size", &MeshFilter::size)
                              .Field("center", &MeshFilter::center)
                              .Type();
    // A misspelt shape is a scene fault: report it when the scene loads rather than draw nothing.
    for (FieldInfo& field : type.fields) {
        if (field.name != "shape") continue;
        auto check = field.check;
        field.check = [check](const nlohmann::ordered_json& value, const FieldContext& context) {
            std::string error = check(value, context);
            // An error from the earlier check is passed on unchanged; the name is read only from a
            // value that check accepted.
            if (error.empty() && !IsKnownShape(value.get<std::string>()))
                error = "unknown shape \"" + value.get<std::string>() +
                        "\" (expected box, sphere, capsule, cylinder or quad)";
            return error;
        };
    }
}

}  // namespace bw
