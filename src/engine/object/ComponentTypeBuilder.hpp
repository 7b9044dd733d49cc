/*
 * Turns a chain of calls into a filled ComponentType. Register creates the entry with its type
 * tests and hands it to the registry, then the builder appends fields and operations to that
 * stored entry. Member pointers are wrapped in lambdas that take a plain Behaviour, so callers
 * need not know the C++ type. Range and MinItems wrap the check a field already has, which is why
 * the field must come first in the chain.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldCodec.hpp"
#include "engine/scene/FieldInfo.hpp"

namespace bw {

class Behaviour;

// Fluent registration of one component type:
//   registry.Register<Door>("Door").Field("openTime", &Door::openTime).Operation("Open", &Door::Open);
template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    // B is T or a base of T, so that members declared in a base class can be named (&T::x has type
    // M B::* then).
    template <class B, class M>
    ComponentTypeBuilder& Field(std::string name, M B::*member) {
        // A member of an unrelated class is refused at compile time; a member of a base converts
        // to a member of T without loss.
        static_assert(std::is_base_of_v<B, T>);
        type_.fields.push_back(MakeField<T, M>(std::move(name), static_cast<M T::*>(member)));
        return *this;
    }

    // Inherits the fields and operations already registered for a base class.
    template <class B>
    ComponentTypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // The base is looked up in the global registry, so it must be registered there before this
        // call. Its entries are copied, and what is added to the base afterwards does not arrive
        // here.
        const ComponentType* base = ComponentRegistry::Global().Find(std::type_index(typeid(B)));
        if (base == nullptr) throw std::logic_error("base type of \"" + type_.name + "\" is not registered");
        // Inherited entries go in front, so they keep coming before the type's own wherever the
        // order counts.
        type_.fields.insert(type_.fields.begin(), base->fields.begin(), base->fields.end());
        type_.operations.insert(type_.operations.begin(), base->operations.begin(), base->operations.end());
        return *this;
    }

    template <class B>
    ComponentTypeBuilder& Operation(std::string name, void (B::*fn)()) {
        static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Behaviour, T>);
        // The cast to T relies on the operation being looked up by the behaviour's own type. An
        // operation copied by Base still holds, as the object then derives from T.
        type_.operations.push_back({std::move(name), OperationArgKind::None,
                                    [fn](Behaviour& b, const OperationArg&) { (static_cast<T&>(b).*fn)(); },
                                    SameMember(fn)});
        return *this;
    }

    template <class B, class A>
    ComponentTypeBuilder& Operation(std::string name, void (B::*fn)(A)) {
        static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Behaviour, T>);
        using Arg = std::remove_cvref_t<A>;
        // Exactly one branch assigns the kind, and an unsupported argument type stops the build. A
        // const std::string& parameter counts as String, because reference and const are removed
        // first.
        OperationArgKind kind;
        if constexpr (std::is_same_v<Arg, bool>)
            kind = OperationArgKind::Bool;
        else if constexpr (std::is_same_v<Arg, int>)
            kind = OperationArgKind::Int;
        else if constexpr (std::is_same_v<Arg, float>)
            kind = OperationArgKind::Float;
        else if constexpr (std::is_same_v<Arg, std::string>)
            kind = OperationArgKind::String;
        else
            static_assert(!sizeof(Arg), "operation arguments are bool, int, float or string");
        type_.operations.push_back({std::move(name), kind,
                                    [fn](Behaviour& b, const OperationArg& arg) {
                                        // get_if gives null when the argument holds another type.
                                        // The operation then runs with Arg{}: false, 0 or an empty
                                        // string.
                                        const Arg* value = std::get_if<Arg>(&arg);
                                        (static_cast<T&>(b).*fn)(value ? *value : Arg{});
                                    },
                                    SameMember(fn)});
        return *this;
    }

    // Narrows a field registered above to numbers from `low` to `high` (every number, for a vector or
    // a list of numbers): values the code cannot use are load errors naming the field, not something
    // to mend quietly or to fail on in play.
    ComponentTypeBuilder& Range(std::string_view name, double low, double high) {
        FieldInfo& field = Own(name);
        // The capture copies the old check before the assignment replaces it, so narrowings stack
        // and a value must pass them all.
        field.check = [inner = field.check, low, high](const nlohmann::ordered_json& value,
                                                       const FieldContext& context) -> std::string {
            // The earlier check runs first and its message wins. It is called without a test for
            // empty, so the field needs a check of its own.
            if (std::string error = inner(value, context); !error.empty()) return error;
            auto outside = [&](const nlohmann::ordered_json& v) {
                // Written as the negation of being in range, so that NaN counts as outside. Values
                // that are not numbers pass here and are left to the earlier check.
                return v.is_number() &&
                       !(v.template get<double>() >= low && v.template get<double>() <= high);
            };
            const bool bad =
                value.is_array() ? std::any_of(value.begin(), value.end(), outside) : outside(value);
            if (!bad) return {};
            return "expected " + std::string(value.is_array() ? "numbers" : "a number") + " from " +
                   FormatLimit(low) + " to " + FormatLimit(high) + ", got " +
                   (value.is_array() ? value.dump() : JsonText(value));
        };
        return *this;
    }

    // Narrows a list field registered above to at least `count` items.
    ComponentTypeBuilder& MinItems(std::string_view name, std::size_t count) {
        FieldInfo& field = Own(name);
        field.check = [inner = field.check, count](const nlohmann::ordered_json& value,
                                                   const FieldContext& context) -> std::string {
            if (std::string error = inner(value, context); !error.empty()) return error;
            // Something that is not an array has no item count and passes; with a count of 2, an
            // array of 1 is refused.
            if (!value.is_array() || value.size() >= count) return {};
            return "expected at least " + std::to_string(count) + (count == 1 ? " item" : " items") +
                   ", got " + std::to_string(value.size());
        };
        return *this;
    }

    // A check of the field values a file gives, taken together (see ComponentType::checkFields).
    ComponentTypeBuilder& CheckFields(std::function<FieldsError(const ComponentDescription&)> check) {
        // There is one such check for each type, so a second call replaces the first.
        type_.checkFields = std::move(check);
        return *this;
    }

    ComponentType& Type() { return type_; }

private:
    template <class Fn>
    static std::function<bool(const std::type_info&, const void*)> SameMember(Fn fn) {
        // The types are compared first, and only when they are equal is the untyped pointer read
        // as Fn. Without that order the cast could read a member pointer of another shape.
        return [fn](const std::type_info& type, const void* member) {
            return type == typeid(Fn) && *static_cast<const Fn*>(member) == fn;
        };
    }
    // Also finds fields copied in by Base. Narrowing such a copy leaves the base type's own field
    // as it was.
    FieldInfo& Own(std::string_view name) {
        for (FieldInfo& f : type_.fields)
            if (f.name == name) return f;
        throw std::logic_error("\"" + type_.name + "\" has no field \"" + std::string(name) + "\" to narrow");
    }
    static std::string FormatLimit(double v) {
        // to_string writes six decimals: 100 becomes 100.000000, loses its zeros and then the
        // point, and reads 100; 0.5 reads 0.5.
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }

    // Owned by the registry, not by the builder, so a builder may be dropped at any point of the
    // chain.
    ComponentType& type_;
};

template <class T>
ComponentTypeBuilder<T> ComponentRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType type;
    type.name = std::move(name);
    type.type = std::type_index(typeid(T));
    // An abstract type, or one without a default constructor, keeps an empty create. It can still
    // serve as a base and in lookups, but create must be tested before it is called.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        type.create = [](GameObject& o) -> Component& { return o.AddComponent<T>(); };
    }
    type.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    // Only the static type of the thrown pointer matters, so null is enough and no T is built.
    type.throwPointer = [] { throw static_cast<T*>(nullptr); };
    // Asks the other type to throw its pointer and catches it as a pointer to T, which succeeds
    // for T itself and for classes derived from it.
    type.isBaseOf = [](const ComponentType& other) { return other.DerivesFrom<T>(); };
    // From here the type can be found in the registry, before its fields and operations have been
    // added.
    return ComponentTypeBuilder<T>(Add(std::move(type)));
}

}  // namespace bw
