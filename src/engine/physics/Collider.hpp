#pragma once

#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/physics/Bounds.hpp"

namespace bw {

class PhysicsWorld;
class Rigidbody;

// Base of the solids the physics world knows. An enabled collider on an active object takes part in
// the simulation, ray casts and trigger overlaps; disabling it (Behaviour::SetEnabled) takes it out,
// and a collider inside a trigger then reports OnTriggerExit at once.
//
// The collider belongs to the nearest enabled Rigidbody on its object or above it (AttachedRigidbody).
// Without one it is static; a static collider whose transform moves (a tween, a NavMeshAgent) is from
// then on moved to its transform's pose before every physics step, pushing dynamic bodies it meets.
// The transform's LossyScale scales the shape.
class Collider : public Behaviour {
public:
    enum class ShapeType { Box, Sphere, Capsule, Mesh };

    // A trigger reports overlaps (OnTriggerEnter / Stay / Exit) instead of stopping bodies.
    bool isTrigger = false;

    void SetTrigger(bool trigger);
    bool IsTrigger() const { return isTrigger; }

    // The enabled Rigidbody that moves this collider, or nullptr when it is static.
    Rigidbody* AttachedRigidbody() const;

    virtual ShapeType Shape() const = 0;
    // The world-space box around the solid, from the transform as it is now.
    virtual bw::Bounds Bounds() const = 0;
    // Appends the solid as world-space triangles: vertices as x, y, z triples to `xyz`, index triples
    // (into `xyz`'s vertices, offset by what was already there) to `triangles`. Triangles are wound so
    // that cross(b - a, c - a) points out of the solid. Boxes give 12 triangles, spheres and capsules a
    // coarse mesh.
    virtual void AppendWorldTriangles(std::vector<float>& xyz, std::vector<int>& triangles) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    // Lets ray casts in this frame see a change the world cannot notice by itself (a new mesh).
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;  // set while the world holds this collider
};

}  // namespace bw
