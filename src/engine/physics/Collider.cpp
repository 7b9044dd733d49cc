/*
 * Joins the physics world when enabled and leaves it when disabled; in between, world_ carries
 * change notices to it.
 */
#include "engine/physics/Collider.hpp"

#include "engine/object/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace bw {

void Collider::SetTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // A collider outside the world has nobody to tell.
    if (world_ != nullptr) world_->ColliderChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        // The nearest Rigidbody decides: if it is not simulated the result is nullptr, and bodies
        // further up are not considered.
        if (Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>())
            return body->IsSimulated() ? body : nullptr;
    }
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Of(GetGameObject().GetEngine()).Add(*this);
}

void Collider::OnDisable() {
    if (world_ != nullptr) world_->Remove(*this);
}

}  // namespace bw
