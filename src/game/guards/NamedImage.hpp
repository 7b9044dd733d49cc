#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/object/GameObject.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/FieldCodec.hpp"

namespace bw {

// One emote picture of a bubble: the emote's name and the object that shows it.
struct NamedImage {
    std::string name;
    Ref<GameObject> image;
};

// In scene files: { "name": "angry", "image": "@bubble-angry" }.
template <>
struct FieldCodec<NamedImage> {
    static std::string TypeName();
    static std::string Check(const nlohmann::ordered_json& value, const FieldContext& context);
    static NamedImage Read(const nlohmann::ordered_json& value, const FieldContext& context);
};

}  // namespace bw
