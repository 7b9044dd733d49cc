#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/ObjectDescription.hpp"

namespace bw {

class FieldContext;
class GameObject;
struct ObjectList;

// The "overrides" of a template instance: field values for components of the copy, each named by
// "Type" (on the copy's root) or "Child/Path:Type" (on a descendant, by transform path). Values are
// read in the placing file, so their references name the placing file's objects.
class TemplateOverrides {
public:
    // Checks the value of an instance's "overrides" key against the template's objects and returns
    // the overrides; throws SceneLoadError naming the file, the object and the field. `list` is the
    // placing file (the instance is one of its objects), `context` checks references into it.
    static std::vector<ComponentOverride> Read(const nlohmann::ordered_json& value,
                                               const ObjectDescription& instance, const ObjectList& list,
                                               const FieldContext& context);

    // Writes checked overrides onto a built copy whose root is `root`. `context` resolves the placing
    // file's references.
    static void Apply(const std::vector<ComponentOverride>& overrides, GameObject& root,
                      const FieldContext& context);
};

}  // namespace bw
