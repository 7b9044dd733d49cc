/*
 * Gives a component registry the names and member pointers of the physics components' fields, so
 * that they can be reached by name. Each type is registered behind a check of its own, so a
 * registry that already holds some of them gets just the rest. The fields shared by all colliders
 * go in before the shapes, since each shape then names Collider as its base, and lengths get
 * limits from zero up to one common maximum.
 */
#include "engine/physics/PhysicsComponents.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace bw {

namespace {
// Sizes are lengths in metres: a negative one is a mistake, and a level is far smaller than this.
constexpr double kMaxColliderSize = 10000;
}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    if (!registry.Contains("Rigidbody")) {
        registry.Register<Rigidbody>("Rigidbody")
            .Field("mass", &Rigidbody::mass)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("freezeRotation", &Rigidbody::freezeRotation)
            .Field("freezeRotationX", &Rigidbody::freezeRotationX)
            .Field("freezeRotationY", &Rigidbody::freezeRotationY)
            .Field("freezeRotationZ", &Rigidbody::freezeRotationZ)
            .Field("freezePositionX", &Rigidbody::freezePositionX)
            .Field("freezePositionY", &Rigidbody::freezePositionY)
            .Field("freezePositionZ", &Rigidbody::freezePositionZ);
    }
    // The fields every collider shares; each shape inherits them.
    if (!registry.Contains("Collider"))
        registry.Register<Collider>("Collider").Field("isTrigger", &Collider::isTrigger);
    if (!registry.Contains("BoxCollider")) {
        registry.Register<BoxCollider>("BoxCollider")
            .Base<Collider>()
            .Field("center", &BoxCollider::center)
            .Field("size", &BoxCollider::size)
            .Range("size", 0, kMaxColliderSize);
    }
    if (!registry.Contains("SphereCollider")) {
        registry.Register<SphereCollider>("SphereCollider")
            .Base<Collider>()
            .Field("center", &SphereCollider::center)
            .Field("radius", &SphereCollider::radius)
            .Range("radius", 0, kMaxColliderSize);
    }
    if (!registry.Contains("CapsuleCollider")) {
        // The direction range admits 0, 1 and 2, one number for each axis, while radius and height
        // are lengths and share the common maximum. Each range refers to its field by the same
        // string that Field was given.
        registry.Register<CapsuleCollider>("CapsuleCollider")
            .Base<Collider>()
            .Field("center", &CapsuleCollider::center)
            .Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction)
            .Range("radius", 0, kMaxColliderSize)
            .Range("height", 0, kMaxColliderSize)
            .Range("direction", 0, 2);
    }
    // No range is given here. Whether the vertices and indices make a usable mesh is asked later
    // through MeshProblem, when the physics world builds the shape.
    if (!registry.Contains("MeshCollider")) {
        registry.Register<MeshCollider>("MeshCollider")
            .Base<Collider>()
            .Field("vertices", &MeshCollider::vertices)
            .Field("indices", &MeshCollider::indices);
    }
}

}  // namespace bw
