#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/math/Color.hpp"
#include "engine/math/Color32.hpp"
#include "engine/object/ComponentType.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/FieldContext.hpp"
#include "engine/scene/FieldInfo.hpp"
#include "engine/scene/TemplateRef.hpp"

namespace bw {

// How file values read as members of type M: TypeName() for messages, Check() before anything is
// built (an error text, empty when fine), Read() for a checked value.
//
// Supported: bool, int, float, double, std::string, glm::vec2/3/4 ([x, y, ...]), Color
// ([r, g, b, a] in 0..1 or "#RRGGBB(AA)"), Color32 ([r, g, b, a] in 0..255 or "#RRGGBB(AA)"),
// Ref<GameObject> ("@id"), Ref<C> for a component type C ("@id:Type"), TemplateRef ("#name"), and
// std::vector of any of these.
template <class M, class Enable = void>
struct FieldCodec {
    static_assert(!std::is_same_v<M, M>, "this member type cannot be a scene field");
};

// "a string", "an array", "null", ... for messages.
std::string JsonKind(const nlohmann::ordered_json& value);
// A short rendering of a value for messages: scalars as written, containers by their kind.
std::string JsonText(const nlohmann::ordered_json& value);
// The registered name of a component type, or its C++ name when it is not registered.
std::string ComponentTypeDisplayName(std::type_index type);

#define BW_DECLARE_FIELD_CODEC(M)                                                     \
    template <>                                                                       \
    struct FieldCodec<M> {                                                            \
        static std::string TypeName();                                                \
        static std::string Check(const nlohmann::ordered_json&, const FieldContext&); \
        static M Read(const nlohmann::ordered_json&, const FieldContext&);            \
    }

BW_DECLARE_FIELD_CODEC(bool);
BW_DECLARE_FIELD_CODEC(int);
BW_DECLARE_FIELD_CODEC(float);
BW_DECLARE_FIELD_CODEC(double);
BW_DECLARE_FIELD_CODEC(std::string);
BW_DECLARE_FIELD_CODEC(glm::vec2);
BW_DECLARE_FIELD_CODEC(glm::vec3);
BW_DECLARE_FIELD_CODEC(glm::vec4);
BW_DECLARE_FIELD_CODEC(Color);
BW_DECLARE_FIELD_CODEC(Color32);
BW_DECLARE_FIELD_CODEC(Ref<GameObject>);
BW_DECLARE_FIELD_CODEC(TemplateRef);

#undef BW_DECLARE_FIELD_CODEC

template <class C>
struct FieldCodec<Ref<C>> {
    static_assert(std::is_base_of_v<Component, C>, "Ref fields hold game objects or components");
    static std::string TypeName() { return "@id:" + ComponentTypeDisplayName(typeid(C)); }
    static std::string Check(const nlohmann::ordered_json& value, const FieldContext& context) {
        return context.CheckComponentRef(
            value, [](const ComponentType& type) { return type.DerivesFrom<C>(); },
            ComponentTypeDisplayName(typeid(C)));
    }
    static Ref<C> Read(const nlohmann::ordered_json& value, const FieldContext& context) {
        return Ref<C>(dynamic_cast<C*>(context.ResolveComponent(value)));
    }
};

template <class X>
struct FieldCodec<std::vector<X>> {
    static std::string TypeName() { return "list of " + FieldCodec<X>::TypeName(); }
    static std::string Check(const nlohmann::ordered_json& value, const FieldContext& context) {
        if (!value.is_array()) return "expected an array, got " + JsonKind(value);
        for (std::size_t i = 0; i < value.size(); ++i) {
            std::string error = FieldCodec<X>::Check(value[i], context);
            if (!error.empty()) return "item " + std::to_string(i) + ": " + error;
        }
        return {};
    }
    static std::vector<X> Read(const nlohmann::ordered_json& value, const FieldContext& context) {
        std::vector<X> out;
        out.reserve(value.size());
        for (const auto& item : value) out.push_back(FieldCodec<X>::Read(item, context));
        return out;
    }
};

// The FieldInfo of data member `member` of component type T.
template <class T, class M>
FieldInfo MakeField(std::string name, M T::*member) {
    static_assert(std::is_base_of_v<Component, T>);
    using Codec = FieldCodec<M>;
    FieldInfo field;
    field.name = std::move(name);
    field.typeName = Codec::TypeName();
    field.check = [](const nlohmann::ordered_json& value, const FieldContext& context) {
        return Codec::Check(value, context);
    };
    field.apply = [member](Component& component, const nlohmann::ordered_json& value,
                           const FieldContext& context) {
        static_cast<T&>(component).*member = Codec::Read(value, context);
    };
    return field;
}

}  // namespace bw
