#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/TemplateRef.hpp"

namespace bw {

class Component;
class GameObject;
class TemplateLibrary;
struct ComponentType;
struct ObjectList;

// Resolves the references of one file's field values: "@id" (an object), "@id:Type" (a component on
// it) and "#name" (a template). While a file is checked, ids name its object descriptions; while it
// is built, they name the objects just created for them. Ids never reach outside their own file.
class FieldContext {
public:
    // Checking `list`: the templates named are looked up in `templates` and recorded in the list.
    FieldContext(ObjectList& list, TemplateLibrary& templates);
    // Building `list`: `created` holds the new object for each description, index for index.
    FieldContext(const ObjectList& list, const std::vector<GameObject*>& created);

    // Each Check returns an error text, empty when `value` is a good reference or null.
    std::string CheckObjectRef(const nlohmann::ordered_json& value) const;
    // `accepts` tells whether a registered type can be stored in the field; `wanted` names the
    // field's component type for messages.
    std::string CheckComponentRef(const nlohmann::ordered_json& value,
                                  const std::function<bool(const ComponentType&)>& accepts,
                                  std::string_view wanted) const;
    std::string CheckTemplateRef(const nlohmann::ordered_json& value) const;

    // Resolving checked values while building; null values give null.
    GameObject* ResolveObject(const nlohmann::ordered_json& value) const;
    Component* ResolveComponent(const nlohmann::ordered_json& value) const;
    TemplateRef ResolveTemplate(const nlohmann::ordered_json& value) const;

private:
    std::string CheckId(std::string_view id) const;
    GameObject* Created(std::string_view id) const;

    const ObjectList* list_;
    ObjectList* recording_ = nullptr;
    TemplateLibrary* templates_ = nullptr;
    const std::vector<GameObject*>* created_ = nullptr;
};

}  // namespace bw
