/*
 * Holds an object's components and answers lookups over them and over the transform tree.
 * Components are owned through unique_ptr, so references handed out survive growth of the list;
 * the Transform is one of them, and transform_ is a plain pointer to it. Lookups match by
 * dynamic_cast, so asking for a base class finds derived components, and they pass over those
 * already marked for destruction. The hierarchy itself lives in the transforms: child searches
 * walk down through them, parent searches walk up.
 */
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"
#include "engine/object/Transform.hpp"

namespace bw {

class Engine;
class Scene;

// A named object in a scene: tag, layer, active flag, a transform and components.
class GameObject final : public Object {
public:
    static constexpr int kLayerCount = 32;

    GameObject(Engine& engine, Scene& scene, std::string name);
    ~GameObject() override;

    Engine& GetEngine() const { return *engine_; }
    Scene& GetScene() const { return *scene_; }
    Transform& GetTransform() const { return *transform_; }

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Enables or disables this object and, through the hierarchy, its descendants.
    void SetActive(bool active);

    // T's constructor runs before gameObject_ is set by AddComponentInstance, so it must not look
    // up sibling components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(!std::is_same_v<T, Transform>, "every object already has a Transform");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AddComponentInstance(std::move(owned));
        return ref;
    }
    // Takes ownership, sets the back pointer and calls Attached; only then is the engine told, if
    // the component is a Behaviour.
    Component& AddComponentInstance(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyRequested()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyRequested()) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive descendants only when asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An object inactive in the hierarchy ends its whole branch, since its descendants are
        // inactive too.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->Children())
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts with this object itself and ignores active flags, so an inactive ancestor can supply
    // the result.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t != nullptr; t = t->Parent())
            if (T* c = t->GetGameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    // Unlike the lookups, this includes components already marked for destruction.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    bool IsPersistent() const { return persistent_; }

private:
    friend class Engine;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyRequested()) out.push_back(t);
        for (Transform* child : transform_->Children())
            child->GetGameObject().CollectInChildren<T>(out, includeInactive);
    }
    // Recomputes activeInHierarchy below a change and runs OnEnable / OnDisable.
    void RefreshActive(bool parentActive);

    Engine* engine_;
    Scene* scene_;
    Transform* transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Cached result of the parent's value combined with activeSelf_: under an inactive parent it
    // is false even while activeSelf_ is true. RefreshActive goes no deeper where this value stays
    // the same.
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool forgotten_ = false;  // destroyed; leaves its scene's lists at the next compaction
};

// Defined here because the body needs the complete GameObject. The component must already be
// attached, as gameObject_ is dereferenced unchecked.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace bw
