/*
 * Validates and reads a name with its image reference from JSON, leaving both members to their own
 * codecs and prefixing their errors with the key.
 */
#include "game/guards/NamedImage.hpp"

namespace bw {

std::string FieldCodec<NamedImage>::TypeName() {
    return "{ name: string, image: @id }";
}

std::string FieldCodec<NamedImage>::Check(const nlohmann::ordered_json& value, const FieldContext& context) {
    if (!value.is_object()) return "expected an object, got " + JsonKind(value);
    // Runs before the missing-key tests, so a misspelt "nmae" is reported as unknown, not as a
    // missing name.
    for (const auto& [key, member] : value.items())
        if (key != "name" && key != "image") return "unknown key \"" + key + "\"";
    if (!value.contains("name")) return "missing \"name\"";
    if (std::string error = FieldCodec<std::string>::Check(value["name"], context); !error.empty())
        return "name: " + error;
    if (!value.contains("image")) return "missing \"image\"";
    if (std::string error = FieldCodec<Ref<GameObject>>::Check(value["image"], context); !error.empty())
        return "image: " + error;
    return {};
}

// Needs a value that passed Check: on a const JSON object, operator[] with an absent key is
// undefined.
NamedImage FieldCodec<NamedImage>::Read(const nlohmann::ordered_json& value, const FieldContext& context) {
    return {FieldCodec<std::string>::Read(value["name"], context),
            FieldCodec<Ref<GameObject>>::Read(value["image"], context)};
}

}  // namespace bw
