/*
 * Turns the reference strings in field values into error texts while a file is checked, and into
 * objects, components and templates while it is built. Both stages share the same parsers, so a
 * string that passed its check parses again when it is resolved, and the Resolve methods unwrap
 * the result directly. Checking works on the list's descriptions and stores the templates it finds
 * in the list; building reads them back from there and uses an id's index in the list to pick the
 * created object.
 */
#include "engine/scene/FieldContext.hpp"

#include <cassert>
#include <optional>
#include <typeindex>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Transform.hpp"
#include "engine/scene/FieldCodec.hpp"
#include "engine/scene/ObjectList.hpp"
#include "engine/scene/TemplateLibrary.hpp"

namespace bw {

namespace {

using Json = nlohmann::ordered_json;

// Both views point into the string held by the JSON value, so they are valid only while that value
// lives unchanged.
struct ComponentRefText {
    std::string_view id;
    std::string_view type;
};

// "@id" with an id that holds no ':'.
std::optional<std::string_view> ParseObjectRef(const Json& value) {
    const auto& text = value.get_ref<const std::string&>();
    // The ':' test keeps a component reference such as "@door:Light" out of a field that wants an
    // object; the size test refuses a bare "@".
    if (text.size() < 2 || text[0] != '@' || text.find(':') != std::string::npos) return std::nullopt;
    return std::string_view(text).substr(1);
}

// "@id:Type".
std::optional<ComponentRefText> ParseComponentRef(const Json& value) {
    const std::string_view text = value.get_ref<const std::string&>();
    const std::size_t colon = text.find(':');
    // For "@door:Light" the first colon is at 5, which gives the id "door" and the type "Light".
    // In "@:Light" it is at 1, so the empty id fails colon < 2.
    if (text.size() < 4 || text[0] != '@' || colon == std::string_view::npos || colon < 2 ||
        colon + 1 == text.size())
        return std::nullopt;
    return ComponentRefText{text.substr(1, colon - 1), text.substr(colon + 1)};
}

std::optional<std::string_view> ParseTemplateRef(const Json& value) {
    const std::string_view text = value.get_ref<const std::string&>();
    if (text.size() < 2 || text[0] != '#') return std::nullopt;
    return text.substr(1);
}

}  // namespace

FieldContext::FieldContext(ObjectList& list, TemplateLibrary& templates)
    : list_(&list), recording_(&list), templates_(&templates) {}

// Leaves recording_ and templates_ null, so CheckTemplateRef must not be called on a context made
// this way.
FieldContext::FieldContext(const ObjectList& list, const std::vector<GameObject*>& created)
    : list_(&list), created_(&created) {}

std::string FieldContext::CheckId(std::string_view id) const {
    if (!list_->Find(id)) return "no object with id \"" + std::string(id) + "\" in this file";
    return {};
}

std::string FieldContext::CheckObjectRef(const Json& value) const {
    if (value.is_null()) return {};
    const char* expected = "expected an object reference \"@id\" or null, got ";
    if (!value.is_string()) return expected + JsonKind(value);
    const auto id = ParseObjectRef(value);
    if (!id) return expected + JsonText(value);
    return CheckId(*id);
}

std::string FieldContext::CheckComponentRef(const Json& value,
                                            const std::function<bool(const ComponentType&)>& accepts,
                                            std::string_view wanted) const {
    if (value.is_null()) return {};
    const char* expected = "expected a component reference \"@id:Type\" or null, got ";
    if (!value.is_string()) return expected + JsonKind(value);
    const auto ref = ParseComponentRef(value);
    if (!ref) return expected + JsonText(value);
    const ComponentType* type = ComponentRegistry::Global().Find(ref->type);
    if (type == nullptr) return "unknown component type \"" + std::string(ref->type) + "\"";
    if (!accepts(*type)) return type->name + " is not a " + std::string(wanted);
    if (std::string error = CheckId(ref->id); !error.empty()) return error;
    // A Transform is accepted as soon as the id exists, without being listed among the described
    // components.
    if (type->type == std::type_index(typeid(Transform))) return {};
    // A template instance has no components of its own, so the search runs over those of its
    // template's root. A component whose type derives from the named one matches too.
    const ObjectDescription& target = list_->Effective(*list_->Find(ref->id));
    for (const ComponentDescription& c : target.components)
        if (type->IsBaseOf(*c.type)) return {};
    return "object \"" + std::string(ref->id) + "\" has no component " + type->name;
}

std::string FieldContext::CheckTemplateRef(const Json& value) const {
    assert(recording_ != nullptr && "templates are checked while reading a file");
    if (value.is_null()) return {};
    const char* expected = "expected a template reference \"#name\" or null, got ";
    if (!value.is_string()) return expected + JsonKind(value);
    const auto name = ParseTemplateRef(value);
    if (!name) return expected + JsonText(value);
    TemplateLibrary::Lookup lookup = templates_->Find(*name);
    if (!lookup.found) return lookup.error;
    // A name met before keeps its first entry. ResolveTemplate later depends on this record.
    recording_->templates.emplace(std::string(*name), std::move(lookup.found));
    return {};
}

GameObject* FieldContext::Created(std::string_view id) const {
    assert(created_ != nullptr && "references resolve to objects only while building");
    // The index found for the id is also the object's index in created_, so both must come from
    // the same list.
    return created_->at(list_->Find(id).value());
}

GameObject* FieldContext::ResolveObject(const Json& value) const {
    if (value.is_null()) return nullptr;
    return Created(ParseObjectRef(value).value());
}

Component* FieldContext::ResolveComponent(const Json& value) const {
    if (value.is_null()) return nullptr;
    const ComponentRefText ref = ParseComponentRef(value).value();
    const ComponentType* type = ComponentRegistry::Global().Find(ref.type);
    assert(type != nullptr);
    // When several components fit the type, the first in the object's component order is taken.
    for (const auto& c : Created(ref.id)->Components())
        if (type->isInstance(*c)) return c.get();
    return nullptr;
}

TemplateRef FieldContext::ResolveTemplate(const Json& value) const {
    if (value.is_null()) return nullptr;
    auto it = list_->templates.find(ParseTemplateRef(value).value());
    assert(it != list_->templates.end());
    return it->second;
}

}  // namespace bw
