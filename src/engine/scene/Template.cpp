/*
 * Reads a template file into a checked object list with exactly one root, and stamps copies of
 * that tree into the running scene. Parse records the index of the root, and both Instantiate
 * overloads use it to pick the new root out of what ObjectBuilder returns. They build inside
 * InBatch, so waking waits until the whole copy is ready. Instantiating leaves the template
 * unchanged, so one parsed template serves many copies.
 */
#include "engine/scene/Template.hpp"

#include "engine/object/Engine.hpp"
#include "engine/scene/FieldCodec.hpp"
#include "engine/scene/ObjectBuilder.hpp"
#include "engine/scene/ObjectListReader.hpp"

namespace bw {

namespace {

// Runs `build` inside a construction batch: the new behaviours wake when the batch ends, after all
// their fields are set. The batch is closed also when building throws, so the engine stays usable.
template <class F>
GameObject& InBatch(Engine& engine, F&& build) {
    engine.BeginConstruction();
    GameObject* root = nullptr;
    try {
        root = &build();
    } catch (...) {
        engine.EndConstruction();
        throw;
    }
    // Kept outside the try block: an exception thrown while the batch ends would otherwise reach
    // the handler and end it a second time.
    engine.EndConstruction();
    return *root;
}

}  // namespace

Template::Template(std::string name, ObjectList objects, std::size_t rootIndex)
    : name_(std::move(name)), objects_(std::move(objects)), rootIndex_(rootIndex) {}

TemplateRef Template::Parse(std::string_view text, const std::string& label, TemplateLibrary& templates) {
    const nlohmann::ordered_json file = ObjectListReader::ParseText(text, label);
    ObjectListReader::CheckTopLevel(file, label, {"name", "objects"});
    auto name = file.find("name");
    if (name == file.end()) ObjectListReader::Fail(label, {}, "missing key \"name\"");
    if (!name->is_string() || name->get_ref<const std::string&>().empty())
        ObjectListReader::Fail(label, ObjectListReader::FieldSite("name"),
                               "expected a non-empty string, got " + JsonText(*name));
    auto objects = file.find("objects");
    // Required here, unlike in a scene file, because a template without objects would have no
    // root.
    if (objects == file.end()) ObjectListReader::Fail(label, {}, "missing key \"objects\"");
    ObjectList list = ObjectListReader::Read(*objects, label, templates);

    // A negative parent marks a root; other values are indexes into the same list.
    std::vector<std::size_t> roots;
    for (std::size_t i = 0; i < list.objects.size(); ++i)
        if (list.objects[i].parent < 0) roots.push_back(i);
    // None and several are both refused. Roots "a" and "b" give: found 2 ("a", "b").
    if (roots.size() != 1) {
        std::string ids;
        for (std::size_t i : roots)
            ids += (ids.empty() ? "" : ", ") + ObjectListReader::Quote(list.objects[i].id);
        ObjectListReader::Fail(label, ObjectListReader::FieldSite("objects"),
                               "a template has exactly one root object, found " +
                                   std::to_string(roots.size()) + (ids.empty() ? "" : " (" + ids + ")"));
    }
    // Moving the list keeps the order of its objects, so the root index found above still holds.
    return TemplateRef(new Template(name->get<std::string>(), std::move(list), roots.front()));
}

GameObject& Template::Instantiate(Engine& engine, Transform* parent) const {
    // The builder's result is indexed like objects_. The return type is spelled out because a
    // lambda would otherwise deduce a plain GameObject and try to copy it.
    return InBatch(
        engine, [&]() -> GameObject& { return *ObjectBuilder::Build(engine, objects_, parent)[rootIndex_]; });
}

GameObject& Template::Instantiate(Engine& engine, const glm::vec3& position, const glm::quat& rotation,
                                  Transform* parent) const {
    return InBatch(engine, [&]() -> GameObject& {
        GameObject& root = *ObjectBuilder::Build(engine, objects_, parent)[rootIndex_];
        // Set after the root has its parent, as these are world values, and before the batch ends,
        // so Awake already sees the final pose.
        root.GetTransform().SetPosition(position);
        root.GetTransform().SetRotation(rotation);
        return root;
    });
}

}  // namespace bw
