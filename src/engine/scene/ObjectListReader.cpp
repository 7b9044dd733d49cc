/*
 * Turns the "objects" array of a file into a checked ObjectList, or throws SceneLoadError at the
 * first problem, naming the file and the place. Read makes three passes: the first fills ids,
 * settings and component types, the second links parents, and the third checks overrides and
 * component fields. This order lets references point forward, as ids, parents and components are
 * known before a field may refer to them. Between the last two, CheckHierarchy refuses cycles and
 * oversized results. The small site helpers give messages a uniform form.
 */
#include "engine/scene/ObjectListReader.hpp"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/SceneSource.hpp"
#include "engine/scene/FieldCodec.hpp"
#include "engine/scene/FieldContext.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "engine/scene/TemplateOverrides.hpp"
#include "engine/util/StrictJson.hpp"

namespace bw {

namespace {

using Json = nlohmann::ordered_json;

// Used only for the error text. Which keys are accepted is decided by the chain of comparisons in
// Read, so a new key has to be added in both places.
constexpr std::string_view kObjectKeys[] = {"id",       "name",       "tag",      "layer",
                                            "position", "rotation",   "scale",    "parent",
                                            "active",   "components", "template", "overrides"};

std::string ObjectKeyList() {
    std::string out;
    for (std::string_view k : kObjectKeys) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

// A JSON value checked with the codec of member type M, read back when fine.
template <class M>
M ReadSetting(const Json& value, const FieldContext& context, const std::string& label,
              const std::string& site) {
    // Fail throws, so the codec's Read below sees only values that passed Check.
    if (std::string error = FieldCodec<M>::Check(value, context); !error.empty())
        ObjectListReader::Fail(label, site, error);
    return FieldCodec<M>::Read(value, context);
}

// Names an object by its zero-based position, for errors found before its id is known to be
// usable.
std::string IndexSite(std::size_t index) {
    return "objects[" + std::to_string(index) + "]";
}

// Finds parent cycles and measures what building makes, visiting each object once: the walk up from
// an object stops at the first object already measured. Deep chains and huge expansions are refused
// here, as the engine walks hierarchies recursively and builds every placed template in full.
void CheckHierarchy(ObjectList& list, const std::string& label) {
    const std::size_t count = list.objects.size();
    // Neither marker can be mistaken for a result: a measured depth is at least 1 and at most the
    // number of objects.
    constexpr std::size_t kUnseen = 0, kOnPath = SIZE_MAX;
    std::vector<std::size_t> depth(count, kUnseen);  // levels from the root down to the object's tree bottom
    std::vector<std::size_t> path;
    for (std::size_t i = 0; i < count; ++i) {
        path.clear();
        std::size_t at = i;
        // Up to a root or to an object measured before.
        while (depth[at] == kUnseen) {
            // Marked before moving up, so that coming back to this object in the same walk is
            // recognised as a cycle.
            depth[at] = kOnPath;
            path.push_back(at);
            const int parent = list.objects[at].parent;
            if (parent < 0) break;
            at = static_cast<std::size_t>(parent);
            if (depth[at] == kOnPath) {
                std::string chain;
                // The cycle may start above the object where the walk began. If A's parent is B,
                // B's is C and C's is B, the path is A, B, C and the walk returns to B; the
                // message then shows "B -> C -> B" without A.
                auto first = std::find(path.begin(), path.end(), at);
                for (auto it = first; it != path.end(); ++it) chain += list.objects[*it].id + " -> ";
                chain += list.objects[at].id;
                ObjectListReader::Fail(label, ObjectListReader::ObjectSite(list.objects[at].id, "parent"),
                                       "the parents form a cycle: " + chain);
            }
        }
        // Back down, each object one level below its parent.
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            const ObjectDescription& d = list.objects[*it];
            const std::size_t above = d.parent < 0 ? 0 : depth[static_cast<std::size_t>(d.parent)];
            depth[*it] = above + 1;
        }
    }
    // A second loop is enough for the totals, since the depths are now final and each placed
    // template carries its own measured count and depth.
    std::size_t built = 0, deepest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The template's root takes the object's own place, hence the minus one: an instance at
        // depth 2 of a template 3 levels deep reaches level 2 + 3 - 1 = 4.
        const ObjectDescription& d = list.objects[i];
        // A placed template adds its own levels below the object's place in this file.
        const std::size_t levels = depth[i] + (d.placed ? d.placed->Objects().builtDepth - 1 : 0);
        // An instance counts as the objects of its template, with the template's root standing for
        // the instance itself. Testing the sum after each addition stops at the object that passes
        // the limit; a total equal to the limit is accepted.
        built += d.placed ? d.placed->Objects().builtCount : 1;
        if (levels > ObjectListReader::kMaxHierarchyDepth)
            ObjectListReader::Fail(label, ObjectListReader::ObjectSite(d.id, "parent"),
                                   "the object is " + std::to_string(levels) + " levels deep; at most " +
                                       std::to_string(ObjectListReader::kMaxHierarchyDepth) + " are allowed");
        if (built > ObjectListReader::kMaxBuiltObjects)
            ObjectListReader::Fail(label, ObjectListReader::ObjectSite(d.id),
                                   "building the file would make more than " +
                                       std::to_string(ObjectListReader::kMaxBuiltObjects) +
                                       " objects (placed templates included)");
        deepest = std::max(deepest, levels);
    }
    // When this list is itself placed as a template, the placing file reads these two totals
    // instead of walking the list again. An empty list leaves both at 0.
    list.builtCount = built;
    list.builtDepth = deepest;
}

}  // namespace

// Dumping as JSON adds the quotes and escapes control characters, so the text stays on one line.
// The replace handler substitutes invalid UTF-8, where the default one would throw in the middle
// of building an error message.
std::string ObjectListReader::Quote(std::string_view text) {
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Does not return. Callers depend on that: they go on to dereference iterators and lookups that
// were tested just before. An empty site is left out together with its separator.
void ObjectListReader::Fail(const std::string& label, const std::string& site, const std::string& message) {
    throw SceneLoadError(label + ": " + (site.empty() ? "" : site + ": ") + message);
}

// With a field the result reads: object "door", field "parent". Without one it stops after the id.
std::string ObjectListReader::ObjectSite(std::string_view id, std::string_view field) {
    std::string site = "object " + Quote(id);
    if (!field.empty()) site += ", " + FieldSite(field);
    return site;
}

std::string ObjectListReader::FieldSite(std::string_view field) {
    return "field " + Quote(field);
}

Json ObjectListReader::ParseText(std::string_view text, const std::string& label) {
    try {
        return StrictJson::Parse(text);
    } catch (const StrictJson::Error& e) {
        const std::string what = e.what();
        if (e.RepeatedKey()) Fail(label, {}, what);
        const std::string marker = "parse error at ";
        Fail(label, {},
             "malformed JSON" +
                 (what.rfind(marker, 0) == 0 ? " at " + what.substr(marker.size()) : ": " + what));
    }
}

// Stops at the first key that is not allowed and lists the allowed ones in the caller's order.
// Missing keys are not noticed here, so the caller has to test for those it requires.
void ObjectListReader::CheckTopLevel(const Json& file, const std::string& label,
                                     std::initializer_list<std::string_view> allowed) {
    if (!file.is_object()) Fail(label, {}, "expected a JSON object at the top, got " + JsonKind(file));
    for (const auto& [key, value] : file.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string keys;
        for (std::string_view k : allowed) keys += (keys.empty() ? "" : ", ") + std::string(k);
        Fail(label, {}, "unknown key " + Quote(key) + " (the keys are " + keys + ")");
    }
}

ObjectList ObjectListReader::Read(const Json& objects, const std::string& label, TemplateLibrary& templates) {
    ObjectList list;
    list.label = label;
    if (!objects.is_array()) Fail(label, FieldSite("objects"), "expected an array, got " + JsonKind(objects));
    const std::size_t count = objects.size();
    list.objects.reserve(count);
    // The context keeps a pointer to `list` and sees it grow. Object ids can be looked up through
    // it only once the first pass has entered them all, which is why the settings read in that
    // pass are plain values.
    const FieldContext context(list, templates);
    // These point into `objects`, which outlives the call, and hold the values set aside for the
    // later passes. A null pointer means the key was absent.
    std::vector<const Json*> parents(count, nullptr);
    std::vector<const Json*> overrides(count, nullptr);

    // Everything but references between objects, which may point forward.
    for (std::size_t i = 0; i < count; ++i) {
        const Json& item = objects[i];
        if (!item.is_object()) Fail(label, IndexSite(i), "expected an object, got " + JsonKind(item));
        auto idValue = item.find("id");
        if (idValue == item.end()) Fail(label, IndexSite(i), "missing key \"id\"");
        // A ':' would make "@id:Type" ambiguous, since the reference is split at its first colon:
        // "@a:b:Light" would give the id "a" and the type "b:Light". The string test comes first
        // because get_ref throws on other kinds.
        if (!idValue->is_string() || idValue->get_ref<const std::string&>().empty() ||
            idValue->get_ref<const std::string&>().find(':') != std::string::npos)
            Fail(label, IndexSite(i) + ", " + FieldSite("id"),
                 "expected a non-empty string without ':', got " + JsonText(*idValue));

        // One description is added per item, so an object's index here equals its index in the
        // file; ids and parent indices rely on this.
        ObjectDescription& d = list.objects.emplace_back();
        d.id = idValue->get<std::string>();
        // A failed emplace leaves the first entry in place, so at->second is the index of the
        // object that used the id first.
        if (auto [at, fresh] = list.ids.emplace(d.id, i); !fresh)
            Fail(label, ObjectSite(d.id, "id"),
                 "the id is used twice (first by " + IndexSite(at->second) + ")");

        // Read ahead of the other keys, because keys may come in any order and the handling of
        // "components" and the default name depend on d.placed. Unlike a template field, this key
        // does not accept null.
        if (auto placed = item.find("template"); placed != item.end()) {
            const std::string site = ObjectSite(d.id, "template");
            if (!placed->is_string() || placed->get_ref<const std::string&>().size() < 2 ||
                placed->get_ref<const std::string&>()[0] != '#')
                Fail(label, site, "expected a template reference \"#name\", got " + JsonText(*placed));
            TemplateLibrary::Lookup lookup = templates.Find(placed->get_ref<const std::string&>().substr(1));
            if (!lookup.found) Fail(label, site, lookup.error);
            d.placed = std::move(lookup.found);
        }

        for (const auto& [key, value] : item.items()) {
            const std::string site = ObjectSite(d.id, key);
            if (key == "id" || key == "template") {
                continue;
            } else if (key == "name") {
                d.name = ReadSetting<std::string>(value, context, label, site);
            } else if (key == "tag") {
                d.tag = ReadSetting<std::string>(value, context, label, site);
            } else if (key == "layer") {
                // Tested as long long before the narrowing below, so a large number is refused
                // instead of wrapping into the valid range.
                if (!value.is_number_integer() || value.get<long long>() < 0 ||
                    value.get<long long>() >= GameObject::kLayerCount)
                    Fail(label, site,
                         "expected an integer 0.." + std::to_string(GameObject::kLayerCount - 1) + ", got " +
                             JsonText(value));
                d.layer = value.get<int>();
            } else if (key == "position") {
                d.position = ReadSetting<glm::vec3>(value, context, label, site);
            } else if (key == "rotation") {
                d.rotation = ReadSetting<glm::vec3>(value, context, label, site);
            } else if (key == "scale") {
                d.scale = ReadSetting<glm::vec3>(value, context, label, site);
            } else if (key == "active") {
                d.active = ReadSetting<bool>(value, context, label, site);
            } else if (key == "parent") {
                parents[i] = &value;
            } else if (key == "overrides") {
                overrides[i] = &value;
            } else if (key == "components") {
                // An instance takes its components from the template; its own file entry can only
                // adjust them through "overrides".
                if (d.placed) Fail(label, site, "not allowed on a template instance");
                if (!value.is_array()) Fail(label, site, "expected an array, got " + JsonKind(value));
                for (std::size_t j = 0; j < value.size(); ++j) {
                    const Json& entry = value[j];
                    const std::string prefix = "item " + std::to_string(j) + ": ";
                    if (!entry.is_object())
                        Fail(label, site, prefix + "expected an object, got " + JsonKind(entry));
                    auto typeValue = entry.find("type");
                    if (typeValue == entry.end()) Fail(label, site, prefix + "missing key \"type\"");
                    const std::string typeSite = ObjectSite(d.id, "type");
                    if (!typeValue->is_string())
                        Fail(label, typeSite, "expected a component type name, got " + JsonKind(*typeValue));
                    const std::string& typeName = typeValue->get_ref<const std::string&>();
                    const ComponentType* type = ComponentRegistry::Global().Find(typeName);
                    if (type == nullptr) Fail(label, typeSite, "unknown component type " + Quote(typeName));
                    // A registered type without a create function is known but cannot be built
                    // from a file, and ObjectBuilder calls create without testing it.
                    if (!type->create) Fail(label, typeSite, type->name + " cannot be added from a file");

                    ComponentDescription& c = d.components.emplace_back();
                    c.type = type;
                    for (const auto& [fieldName, fieldValue] : entry.items()) {
                        if (fieldName == "type") continue;
                        // The type's own fields are looked up first, so a field it registers as
                        // "enabled" would win over the built-in switch. The value is only copied
                        // here; its check waits for the last pass, when references can be
                        // resolved.
                        if (const FieldInfo* field = type->FindField(fieldName)) {
                            c.fields.emplace_back(field, fieldValue);
                        } else if (fieldName == "enabled" && type->DerivesFrom<Behaviour>()) {
                            c.enabled =
                                ReadSetting<bool>(fieldValue, context, label, ObjectSite(d.id, fieldName));
                        } else {
                            Fail(label, ObjectSite(d.id, fieldName),
                                 type->name + " has no field " + Quote(fieldName));
                        }
                    }
                }
            } else {
                Fail(label, site, "unknown key (objects have " + ObjectKeyList() + ")");
            }
        }
        // A plain object must have a name, as ObjectBuilder reads it without testing. An instance
        // without one is left unset, so that it keeps the name of the template's root.
        if (!d.name && !d.placed) d.name = d.id;
    }

    for (std::size_t i = 0; i < count; ++i) {
        // An absent or null parent keeps the index at -1, which marks a root.
        if (parents[i] == nullptr || parents[i]->is_null()) continue;
        const std::string site = ObjectSite(list.objects[i].id, "parent");
        if (std::string error = context.CheckObjectRef(*parents[i]); !error.empty()) Fail(label, site, error);
        // The check above has established the "@id" form and that the id exists, so dropping the
        // '@' and dereferencing the lookup cannot fail: "@door" looks up "door".
        list.objects[i].parent =
            static_cast<int>(*list.Find(parents[i]->get_ref<const std::string&>().substr(1)));
    }
    // Needs the parent indices just set and the templates placed in the first pass.
    CheckHierarchy(list, label);

    // Field values last: they may name any object of the file and need its components.
    for (std::size_t i = 0; i < count; ++i) {
        if (overrides[i] != nullptr)
            list.objects[i].overrides =
                TemplateOverrides::Read(*overrides[i], list.objects[i], list, context);
        const ObjectDescription& d = list.objects[i];
        for (const ComponentDescription& c : d.components) {
            // Checking a field that names a template also records it in the list through the
            // context, so this loop must run even for values that look fine, or building would not
            // find the template.
            for (const auto& [field, value] : c.fields)
                if (std::string error = field->check(value, context); !error.empty())
                    Fail(label, ObjectSite(d.id, field->name), error);
            // An optional check of the component as a whole. It runs after the single fields, so
            // it may count on each given value having passed its own check; an empty message means
            // no error.
            if (c.type->checkFields)
                if (FieldsError error = c.type->checkFields(c); !error.message.empty())
                    Fail(label, ObjectSite(d.id, error.field), error.message);
        }
    }
    return list;
}

}  // namespace bw
