#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/object/Operation.hpp"
#include "engine/scene/FieldInfo.hpp"

namespace bw {

class Component;
class GameObject;
struct ComponentDescription;

// What a check of a component's fields taken together found wrong: the field to blame and why.
struct FieldsError {
    std::string field;
    std::string message;
};

// A registered component type: its file name, how to add one to an object, its serialized fields and
// its operations callable by name.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<Component&(GameObject&)> create;
    std::vector<FieldInfo> fields;
    std::vector<Operation> operations;
    // Optional: checks the file's field values together, after each has passed its own check
    // (for rules that tie two fields). An empty message means the values fit.
    std::function<FieldsError(const ComponentDescription&)> checkFields;

    const FieldInfo* FindField(std::string_view field) const;
    const Operation* FindOperation(std::string_view operation) const;
    // Whether a component of this type can be used where `base` is expected.
    std::function<bool(const Component&)> isInstance;

    // Throws a null pointer of the registered C++ type. A handler for a pointer to a base class
    // catches it, which tells derivation without needing an instance (scene files are checked
    // before anything is created).
    std::function<void()> throwPointer;
    // Whether this type is B or derives from B.
    template <class B>
    bool DerivesFrom() const {
        if (!throwPointer) return false;
        try {
            throwPointer();
        } catch (const B*) {
            return true;
        } catch (...) {
        }
        return false;
    }
    // Whether components of type `other` are components of this type (the same type or derived).
    std::function<bool(const ComponentType& other)> isBaseOf;
    bool IsBaseOf(const ComponentType& other) const { return isBaseOf && isBaseOf(other); }
};

}  // namespace bw
