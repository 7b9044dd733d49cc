#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/object/GameObject.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/FieldCodec.hpp"

namespace bw {

// One look of a guard: the head and the body shown together.
struct enemySkin {
    Ref<GameObject> head;
    Ref<GameObject> body;
};

// In scene files: { "head": "@guard-head-2", "body": "@guard-body-2" }.
template <>
struct FieldCodec<enemySkin> {
    static std::string TypeName();
    static std::string Check(const nlohmann::ordered_json& value, const FieldContext& context);
    static enemySkin Read(const nlohmann::ordered_json& value, const FieldContext& context);
};

}  // namespace bw
