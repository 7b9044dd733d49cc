#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/EngineSystem.hpp"
#include "engine/physics/ColliderSet.hpp"
#include "engine/physics/RaycastHit.hpp"

class btDiscreteDynamicsWorld;

namespace bw {

class Collider;
class Engine;
class Rigidbody;
class Scene;

// The engine's physics: a Bullet dynamics world stepped in the engine's fixed steps (0.02 s).
//
// Each step: the world takes up changes to colliders and bodies (enabled, trigger, shape, scale,
// layer, fields), moves kinematic bodies and static colliders to their transforms' poses, steps
// Bullet, writes dynamic bodies' poses to their transforms, and only then calls game code: trigger
// overlaps of this step are compared with the last step's and OnTriggerExit, then OnTriggerEnter, then
// OnTriggerStay (every step while overlapping, from the step after the enter) are sent to every
// enabled behaviour on both objects (and on the Rigidbody's object, when a collider sits under it),
// each with the other collider. Any trigger overlapping any collider reports, when their layers
// collide. A collider disabled or destroyed inside a trigger sends OnTriggerExit at once to the side
// that stays; a destroyed side gets nothing more.
//
// Layers: 32 of them, every pair colliding unless told otherwise (IgnoreLayerCollision). Layer 2 is
// "ignore ray casts": the default ray cast mask leaves it out.
//
// Ray casts see the poses of the last physics step, brought up to date at the first query of each
// frame; after moving colliders by hand and casting in the same frame, call SyncTransforms first.
// A ray that starts inside a collider does not hit that collider.
class PhysicsWorld final : public EngineSystem {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kAllLayers = ~0;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    // Longer rays are cut to this length.
    static constexpr float kMaxRayDistance = 10000.0f;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's physics world, created on first use.
    static PhysicsWorld& Of(Engine& engine);

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // Whether colliders on layers a and b pass through each other (and do not report trigger overlaps).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // The nearest hit along the ray within maxDistance, on a layer in layerMask. `direction` need not
    // be unit length; a zero direction hits nothing.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = kMaxRayDistance,
                                      int layerMask = kDefaultRaycastLayers, bool hitTriggers = true);
    // One query for many rays: gathers into `out` the colliders on layerMask whose bounds meet the box
    // from `min` to `max`. A ray that stays inside the box then hits, against the set, exactly what
    // the world's Raycast hits, for a fraction of the cost.
    void GatherColliders(const glm::vec3& min, const glm::vec3& max, ColliderSet& out,
                         int layerMask = kDefaultRaycastLayers, bool hitTriggers = true);
    // Raycast against the colliders of `set`, with the set's mask. A set gathered before the world
    // last changed is not trusted: the ray then goes to the world.
    std::optional<RaycastHit> Raycast(const ColliderSet& set, const glm::vec3& origin,
                                      const glm::vec3& direction, float maxDistance);
    // Every collider the ray crosses (its nearest hit each), nearest first, written over `out` (whose
    // storage is reused). Returns the number of hits.
    int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                   std::vector<RaycastHit>& out, int layerMask = kDefaultRaycastLayers,
                   bool hitTriggers = true);

    // Brings the world up to date with transforms and collider changes now.
    void SyncTransforms();

    // The Bullet world, for tools and benchmarks that talk to Bullet directly.
    btDiscreteDynamicsWorld& NativeWorld();

    void FixedStep(double dt) override;
    void SceneLoaded(Scene& scene) override;
    void SceneUnloading(Scene& scene) override;

private:
    friend class Collider;
    friend class Rigidbody;
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    // A collider's trigger flag or mesh changed: queries bring the world up to date before casting.
    void ColliderChanged();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw
