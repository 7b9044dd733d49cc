/*
 * Stores the component types and finds them by file name or by C++ type. The name map owns each
 * ComponentType and the type map points to the same object, so both lookups give the same entry.
 * The RequireOperation calls build on these lookups and throw where Find would return null.
 */
#include "engine/object/ComponentRegistry.hpp"

#include <stdexcept>

#include "engine/object/Behaviour.hpp"

namespace bw {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(ComponentType type) {
    // Checked before either map is touched, so a refused name leaves the registry as it was.
    if (byName_.count(type.name) != 0)
        throw std::logic_error("component type \"" + type.name + "\" is registered twice");
    // Each type lives in its own allocation, so its address holds when the maps grow; the builder
    // goes on filling it through the returned reference.
    auto owned = std::make_unique<ComponentType>(std::move(type));
    ComponentType& ref = *owned;
    byType_[ref.type] = &ref;
    byName_.emplace(ref.name, std::move(owned));
    return ref;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::TypeOf(const Component& component) const {
    // typeid on a polymorphic reference gives the most derived type. An unregistered class derived
    // from a registered one is therefore not found.
    return Find(std::type_index(typeid(component)));
}

const Operation& ComponentRegistry::RequireOperation(const Behaviour& behaviour,
                                                     std::string_view name) const {
    const ComponentType* type = TypeOf(behaviour);
    if (type == nullptr)
        throw std::logic_error(std::string("operation \"") + std::string(name) +
                               "\" called on an unregistered " + "component type (" +
                               typeid(behaviour).name() + ")");
    const Operation* op = type->FindOperation(name);
    if (op == nullptr)
        throw std::logic_error("component type \"" + type->name + "\" has no operation \"" +
                               std::string(name) + "\"");
    // The reference points into the type's operations vector, so adding operations to that type
    // later can invalidate it.
    return *op;
}

const Operation& ComponentRegistry::RequireOperation(const Behaviour& behaviour,
                                                     const std::type_info& memberType,
                                                     const void* member) const {
    const ComponentType* type = TypeOf(behaviour);
    if (type == nullptr)
        throw std::logic_error(std::string("delayed call on an unregistered component type (") +
                               typeid(behaviour).name() + ")");
    for (const Operation& op : type->operations)
        if (op.is && op.is(memberType, member)) return op;
    throw std::logic_error("component type \"" + type->name +
                           "\" has no operation registered for the member function it was asked to call");
}

}  // namespace bw
