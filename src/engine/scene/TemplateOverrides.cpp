/*
 * Reads the changes a file makes to the copy of a placed template, and applies them to the built
 * objects. Read works on descriptions alone: it walks the tree the copy will have, finds the
 * component each key means and checks the new values against it. Apply repeats the same search on
 * real objects and merely asserts that it succeeds. The two must therefore keep agreeing on child
 * order, on path lookup and on taking the first matching component.
 */
#include "engine/scene/TemplateOverrides.hpp"

#include <algorithm>
#include <cassert>

#include "engine/object/Behaviour.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Transform.hpp"
#include "engine/scene/FieldCodec.hpp"
#include "engine/scene/FieldContext.hpp"
#include "engine/scene/ObjectList.hpp"
#include "engine/scene/ObjectListReader.hpp"
#include "engine/scene/Template.hpp"

namespace bw {

namespace {

using Json = nlohmann::ordered_json;

// An object description inside the tree a copy will have: the list that holds it and its index.
struct Node {
    // Not owned: points at the file's own list or at one inside a placed template, so a Node must
    // not outlive them. An index means nothing without its list.
    const ObjectList* list;
    std::size_t index;
};

// The name the built object will carry.
std::string NodeName(Node node) {
    const ObjectDescription& d = node.list->objects[node.index];
    if (d.name) return *d.name;
    assert(d.placed && "objects that are not instances always have a name after reading");
    // An unnamed instance takes the name of its template's root. That root may be an unnamed
    // instance too, so this repeats until some description has a name.
    return NodeName({&d.placed->Objects(), d.placed->RootIndex()});
}

// The children the built object will have, in the builder's order: a placed template's own children
// come first, then the objects the file parents to the instance.
std::vector<Node> Children(Node node) {
    std::vector<Node> out;
    const ObjectDescription& d = node.list->objects[node.index];
    // Recurses because the template's root may itself be an instance; the innermost template's
    // children end up first. If the template gives A and B and the file parents C to the instance,
    // the result is A, B, C.
    if (d.placed) out = Children({&d.placed->Objects(), d.placed->RootIndex()});
    for (std::size_t i = 0; i < node.list->objects.size(); ++i)
        if (node.list->objects[i].parent == static_cast<int>(node.index)) out.push_back({node.list, i});
    return out;
}

// Follows a path of names as Transform::Find does (the first child of each name).
std::optional<Node> Descend(Node from, std::string_view path) {
    // "Arm/Hand" takes "Arm" and leaves "Hand", then takes "Hand" and leaves nothing. An empty
    // path skips the loop and yields `from` itself.
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // Reached by a leading or doubled slash, as in "/Arm" or "Arm//Hand".
        if (name.empty()) return std::nullopt;
        std::optional<Node> next;
        for (Node child : Children(from)) {
            // There is no backtracking: a second child of the same name is not tried, even when
            // only that one holds the rest of the path.
            if (NodeName(child) == name) {
                next = child;
                break;
            }
        }
        if (!next) return std::nullopt;
        from = *next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return from;
}

}  // namespace

// Needs `list` to contain `instance` under its id, with names and parent indexes already filled
// in, because the path search reads them.
std::vector<ComponentOverride> TemplateOverrides::Read(const Json& value, const ObjectDescription& instance,
                                                       const ObjectList& list, const FieldContext& context) {
    const std::string& label = list.label;
    const std::string site = ObjectListReader::ObjectSite(instance.id, "overrides");
    if (!instance.placed) ObjectListReader::Fail(label, site, "only a template instance has overrides");
    if (!value.is_object()) ObjectListReader::Fail(label, site, "expected an object, got " + JsonKind(value));
    const std::string copyOf = "the copy of \"#" + instance.placed->Name() + "\"";

    std::vector<ComponentOverride> out;
    for (const auto& [key, fields] : value.items()) {
        ComponentOverride& o = out.emplace_back();
        o.key = key;
        // Split at the last colon, so object names may contain colons: "A:B/C:Light" gives path
        // "A:B/C" and type "Light". Plain "Light" leaves the path empty, which means the copy's
        // root.
        const std::size_t colon = key.rfind(':');
        const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
        if (colon != std::string::npos) o.path = key.substr(0, colon);
        // Refuses ":Light", whose empty path would otherwise pass for the root, and "Arm:", which
        // names no type.
        if (colon == 0 || typeName.empty())
            ObjectListReader::Fail(
                label, site, "expected \"Type\" or \"Child/Path:Type\", got " + ObjectListReader::Quote(key));
        o.type = ComponentRegistry::Global().Find(typeName);
        if (o.type == nullptr)
            ObjectListReader::Fail(label, site,
                                   "unknown component type " + ObjectListReader::Quote(typeName) + " in " +
                                       ObjectListReader::Quote(key));

        // The instance's own description leads to the template (and on through nested instances).
        const std::optional<std::size_t> self = list.Find(instance.id);
        assert(self);
        // Starts at the instance and not at the template's root, so that objects the file adds
        // under the instance can be reached as well.
        const std::optional<Node> target = Descend({&list, *self}, o.path);
        if (!target)
            ObjectListReader::Fail(label, site,
                                   copyOf + " has no object " + ObjectListReader::Quote(o.path) + " (in " +
                                       ObjectListReader::Quote(key) + ")");
        // The index belongs to the target's own list, which may be that of a nested template and
        // not `list`.
        const ObjectDescription& holder = target->list->Effective(target->index);
        const ComponentDescription* original = nullptr;
        for (const ComponentDescription& c : holder.components) {
            // A key may name a base type; the first component of that type or one derived from it
            // is taken. Fields are then looked up on the component's actual type, so a derived
            // type's fields can be set through a base type's key.
            if (o.type->IsBaseOf(*c.type)) {
                original = &c;
                break;
            }
        }
        if (original == nullptr)
            ObjectListReader::Fail(label, site,
                                   (o.path.empty() ? copyOf + "'s root" : ObjectListReader::Quote(o.path)) +
                                       " has no component " + o.type->name);

        if (!fields.is_object())
            ObjectListReader::Fail(label, ObjectListReader::ObjectSite(instance.id, key),
                                   "expected an object of field values, got " + JsonKind(fields));
        // The component as the copy will have it, for the checks that tie fields together.
        ComponentDescription merged = *original;
        for (const auto& [fieldName, fieldValue] : fields.items()) {
            const std::string fieldSite = ObjectListReader::ObjectSite(instance.id, key + "." + fieldName);
            if (const FieldInfo* field = original->type->FindField(fieldName)) {
                if (std::string error = field->check(fieldValue, context); !error.empty())
                    ObjectListReader::Fail(label, fieldSite, error);
                // `o` keeps just the changes, for Apply, while `merged` starts from the template's
                // values and takes the changes on top.
                o.fields.emplace_back(field, fieldValue);
                // An existing value is replaced, not added to: if the template sets a field to 5
                // and the override says 8, `merged` holds that field once, as 8.
                auto same = std::find_if(merged.fields.begin(), merged.fields.end(),
                                         [&](const auto& entry) { return entry.first == field; });
                if (same != merged.fields.end())
                    same->second = fieldValue;
                else
                    merged.fields.emplace_back(field, fieldValue);
            } else if (fieldName == "enabled" && original->type->DerivesFrom<Behaviour>()) {
                // "enabled" is state of the Behaviour and not a registered field, so it is checked
                // and stored apart. A registered field of that name would be found first, above.
                if (std::string error = FieldCodec<bool>::Check(fieldValue, context); !error.empty())
                    ObjectListReader::Fail(label, fieldSite, error);
                o.enabled = fieldValue.get<bool>();
            } else {
                ObjectListReader::Fail(
                    label, fieldSite,
                    original->type->name + " has no field " + ObjectListReader::Quote(fieldName));
            }
        }
        // Runs after the loop because a rule that ties two fields together could fail while only
        // one of them has its new value.
        if (original->type->checkFields)
            if (FieldsError error = original->type->checkFields(merged); !error.message.empty())
                ObjectListReader::Fail(
                    label, ObjectListReader::ObjectSite(instance.id, key + "." + error.field), error.message);
    }
    return out;
}

// `root` must be a copy built from the instance these overrides were read for. They are applied in
// file order, so if two keys reach the same component and set the same field, the later one wins.
void TemplateOverrides::Apply(const std::vector<ComponentOverride>& overrides, GameObject& root,
                              const FieldContext& context) {
    for (const ComponentOverride& o : overrides) {
        Transform* at = root.GetTransform().Find(o.path);
        assert(at != nullptr && "override paths are checked when the file is read");
        Component* target = nullptr;
        for (const auto& c : at->GetGameObject().Components()) {
            // Has to select the same component as the search in Read, whose checks were made for
            // that component's type.
            if (o.type->isInstance(*c)) {
                target = c.get();
                break;
            }
        }
        assert(target != nullptr);
        for (const auto& [field, value] : o.fields) field->apply(*target, value, context);
        // Set after the fields, so that they already hold their new values when the state changes.
        // Without an "enabled" key the optional is empty and the state stays as built.
        if (o.enabled)
            if (auto* behaviour = dynamic_cast<Behaviour*>(target)) behaviour->SetEnabled(*o.enabled);
    }
}

}  // namespace bw
