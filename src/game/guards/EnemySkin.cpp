/*
 * Validates and reads a guard's look from scene JSON, handing each half to the object reference
 * codec.
 */
#include "game/guards/EnemySkin.hpp"

namespace bw {

std::string FieldCodec<enemySkin>::TypeName() {
    return "{ head: @id, body: @id }";
}

std::string FieldCodec<enemySkin>::Check(const nlohmann::ordered_json& value, const FieldContext& context) {
    if (!value.is_object()) return "expected an object, got " + JsonKind(value);
    // Unknown keys are tested first, so a misspelt "haed" is reported as unknown, not as a missing
    // "head".
    for (const auto& [key, member] : value.items())
        if (key != "head" && key != "body") return "unknown key \"" + key + "\"";
    for (const char* key : {"head", "body"}) {
        if (!value.contains(key)) return std::string("missing \"") + key + "\"";
        if (std::string error = FieldCodec<Ref<GameObject>>::Check(value[key], context); !error.empty())
            return std::string(key) + ": " + error;
    }
    return {};
}

// Needs a value that passed Check: indexing a const JSON object with an absent key is undefined.
enemySkin FieldCodec<enemySkin>::Read(const nlohmann::ordered_json& value, const FieldContext& context) {
    return {FieldCodec<Ref<GameObject>>::Read(value["head"], context),
            FieldCodec<Ref<GameObject>>::Read(value["body"], context)};
}

}  // namespace bw
