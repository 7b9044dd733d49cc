#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/object/ComponentType.hpp"

namespace bw {

class Behaviour;
class Component;
template <class T>
class ComponentTypeBuilder;

// Every component type that scene files and calls by name can use, registered once at start-up
// (engine types by the engine, game types by the game). Main thread only.
class ComponentRegistry {
public:
    static ComponentRegistry& Global();

    // Starts the registration of T under `name`; chain .Field(...) and .Operation(...) on the result.
    template <class T>
    ComponentTypeBuilder<T> Register(std::string name);
    ComponentType& Add(ComponentType type);

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    const ComponentType* TypeOf(const Component& component) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }

    // The operation `name` of this behaviour's type; throws std::logic_error naming both when the
    // type is unregistered or has no such operation (a programming error).
    const Operation& RequireOperation(const Behaviour& behaviour, std::string_view name) const;
    // The operation registered for the member function at `member` (of type `memberType`); one that
    // is not registered is a programming error.
    const Operation& RequireOperation(const Behaviour& behaviour, const std::type_info& memberType,
                                      const void* member) const;

private:
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace bw

#include "engine/object/ComponentTypeBuilder.hpp"
