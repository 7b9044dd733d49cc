#include "engine/object/GameObject.hpp"

#include "engine/object/Behaviour.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/Scene.hpp"
#include "engine/util/ScopeExit.hpp"

namespace bw {

GameObject::GameObject(Engine& engine, Scene& scene, std::string name) : engine_(&engine), scene_(&scene) {
    SetName(std::move(name));
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < kLayerCount);
    layer_ = layer;
}

Component& GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.gameObject_ = this;
    components_.push_back(std::move(component));
    ref.Attached();
    if (auto* b = dynamic_cast<Behaviour*>(&ref)) engine_->OnBehaviourAdded(*b);
    return ref;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    const Transform* parent = transform_->Parent();
    RefreshActive(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loop: OnEnable may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) engine_->OnBehaviourActivity(*b);
    }
    // The children as they are now, since OnEnable / OnDisable may re-parent them: copied to the
    // top of the engine's kept stack (nested calls stack theirs above), read by index because a
    // nested call may move the stack's storage.
    std::vector<Transform*>& stack = engine_->activityChildren_;
    const std::size_t first = stack.size();
    const std::vector<Transform*>& children = transform_->Children();
    stack.insert(stack.end(), children.begin(), children.end());
    const std::size_t last = stack.size();
    const ScopeExit pop([&] { stack.resize(first); });
    for (std::size_t i = first; i < last; ++i) stack[i]->GetGameObject().RefreshActive(now);
}

}  // namespace bw
