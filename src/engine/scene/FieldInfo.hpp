#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace bw {

class Component;
class FieldContext;

// One serialized field of a component type. `check` validates a file value before anything is built
// and returns an error text (empty when the value is fine); `apply` writes an already checked value.
struct FieldInfo {
    std::string name;
    // What the file holds, for messages and tools: "number", "vec3", "list of @id:Type", ...
    std::string typeName;
    std::function<std::string(const nlohmann::ordered_json&, const FieldContext&)> check;
    std::function<void(Component&, const nlohmann::ordered_json&, const FieldContext&)> apply;
};

}  // namespace bw
