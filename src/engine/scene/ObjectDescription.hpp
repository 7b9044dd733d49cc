#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/TemplateRef.hpp"

namespace bw {

struct ComponentType;
struct FieldInfo;

// A component as a file describes it, already checked: its type and its field values in file order.
struct ComponentDescription {
    const ComponentType* type = nullptr;
    std::vector<std::pair<const FieldInfo*, nlohmann::ordered_json>> fields;
    std::optional<bool> enabled;  // behaviours only
};

// Field values a template instance gives for one component of its copy.
struct ComponentOverride {
    std::string key;   // as written: "Type" or "Child/Path:Type"
    std::string path;  // transform path below the copy's root, empty for the root
    const ComponentType* type = nullptr;
    std::vector<std::pair<const FieldInfo*, nlohmann::ordered_json>> fields;
    std::optional<bool> enabled;  // behaviours only
};

// An object as a file describes it, already checked. Settings the file leaves out are empty and keep
// the object's defaults (or, on a template instance, the template root's own values).
struct ObjectDescription {
    std::string id;
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<glm::vec3> position;
    std::optional<glm::vec3> rotation;  // Euler degrees
    std::optional<glm::vec3> scale;
    std::optional<bool> active;
    int parent = -1;  // index in the same file, -1 for a root
    std::vector<ComponentDescription> components;
    // Set when the object is an instance of a template ("template": "#name"); then it has no
    // components of its own.
    TemplateRef placed;
    std::vector<ComponentOverride> overrides;  // template instances only
};

}  // namespace bw
