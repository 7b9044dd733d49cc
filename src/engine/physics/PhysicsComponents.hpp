#pragma once

namespace bw {

class ComponentRegistry;

// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider and MeshCollider with their scene
// fields. Types already in the registry are left alone, so calling it again is harmless.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace bw
