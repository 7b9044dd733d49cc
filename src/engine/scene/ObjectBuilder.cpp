#include "engine/scene/ObjectBuilder.hpp"

#include <cassert>

#include "engine/object/Behaviour.hpp"
#include "engine/object/ComponentType.hpp"
#include "engine/object/Engine.hpp"
#include "engine/scene/FieldContext.hpp"
#include "engine/scene/FieldInfo.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/TemplateOverrides.hpp"

namespace bw {

std::vector<GameObject*> ObjectBuilder::Build(Engine& engine, const ObjectList& list, Transform* parent) {
    const std::size_t count = list.objects.size();
    std::vector<GameObject*> created(count, nullptr);
    std::vector<std::vector<Component*>> components(count);

    // Creation in file order, so that behaviours wake in file order. Everything starts under
    // `parent`, which keeps it in the right scene while parents later in the file do not exist yet.
    for (std::size_t i = 0; i < count; ++i) {
        const ObjectDescription& d = list.objects[i];
        if (d.placed) {
            const ObjectList& inner = d.placed->Objects();
            const std::vector<GameObject*> instance = Build(engine, inner, parent);
            created[i] = instance[d.placed->RootIndex()];
            continue;
        }
        created[i] = &engine.CreateGameObject(*d.name, parent);
        for (const ComponentDescription& c : d.components)
            components[i].push_back(&c.type->create(*created[i]));
    }

    for (std::size_t i = 0; i < count; ++i) {
        const ObjectDescription& d = list.objects[i];
        GameObject& o = *created[i];
        Transform& t = o.GetTransform();
        if (d.parent >= 0) {
            // Appending in file order gives every parent its children in file order.
            t.SetParent(&created[static_cast<std::size_t>(d.parent)]->GetTransform(), false);
        }
        if (d.name) o.SetName(*d.name);
        if (d.tag) o.SetTag(*d.tag);
        if (d.layer) o.SetLayer(*d.layer);
        if (d.position) t.SetLocalPosition(*d.position);
        if (d.rotation) t.SetLocalEulerAngles(*d.rotation);
        if (d.scale) t.SetLocalScale(*d.scale);
    }

    const FieldContext context(list, created);
    for (std::size_t i = 0; i < count; ++i) {
        const ObjectDescription& d = list.objects[i];
        if (!d.overrides.empty()) TemplateOverrides::Apply(d.overrides, *created[i], context);
        for (std::size_t j = 0; j < d.components.size(); ++j) {
            const ComponentDescription& c = d.components[j];
            for (const auto& [field, value] : c.fields) field->apply(*components[i][j], value, context);
            if (c.enabled)
                if (auto* behaviour = dynamic_cast<Behaviour*>(components[i][j]))
                    behaviour->SetEnabled(*c.enabled);
        }
    }

    // Inactive objects are switched off before the batch ends, so they do not wake.
    for (std::size_t i = 0; i < count; ++i)
        if (const auto& active = list.objects[i].active) created[i]->SetActive(*active);
    return created;
}

}  // namespace bw
