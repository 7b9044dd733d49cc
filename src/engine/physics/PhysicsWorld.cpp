/*
 * Simulates colliders and Rigidbodies with Bullet, keeping one entry for each and copying
 * component state into Bullet before a step or a query. Solid boxes, spheres and capsules under a
 * simulated Rigidbody become parts of its compound; triggers, meshes and colliders without a body
 * get a Bullet object of their own. Changes mark entries dirty, and Sync rebuilds attachments,
 * shapes, bodies, own objects and poses in that order, as each stage uses the one before. A fixed
 * step then simulates, writes dynamic poses back and turns contacts into trigger calls. Rays sync
 * first when needed and test primitives exactly.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/PhysicsAllocator.hpp"
#include "engine/physics/RayShapes.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/physics/TriggerOverlaps.hpp"
#include "engine/util/ScopeExit.hpp"

namespace bw {

static_assert(sizeof(btScalar) == sizeof(float), "the mesh copies assume Bullet in single precision");

namespace {

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Bullet's quaternion constructor takes x, y, z, w while glm's takes w first, so this and the
// reverse conversion below list the parts in different orders. A mix-up would still compile and
// give a wrong rotation.
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
// A Bullet transform made this way holds rotation and position but no scale, which is why the
// scale has to be worked into the shapes themselves.
btTransform Pose(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// The slot fills the high 32 bits and the generation the low ones, so two colliders share a key
// only when both numbers agree, as long as each fits in 32 bits. Slot 3 with generation 5 gives 3
// * 4294967296 + 5 = 12884901893.
std::uint64_t KeyOf(const Collider& c) {
    return (std::uint64_t{c.Slot()} << 32) | c.Generation();
}

struct ColliderEntry;
struct BodyEntry;

// What a Bullet collision object stands for; held in its user pointer.
struct ObjectInfo {
    ColliderEntry* collider = nullptr;  // a collider with an object of its own
    BodyEntry* body = nullptr;          // a Rigidbody's compound
    // Used as an index into the layer masks and as a shift count, so it must lie from 0 to
    // kLayerCount - 1. It is a copy taken when the object is built; a changed layer counts after
    // the rebuild.
    int layer = 0;
    bool trigger = false;
    // Set just for a Rigidbody that is not kinematic. A collider's own object keeps false, even
    // while it follows a moving transform.
    bool dynamic = false;
    const void* owner = nullptr;  // parts of one owner (object or Rigidbody) never meet each other
};

// An object without a user pointer gives null, and each caller has an answer for that: the pair
// filter lets the pair through, rays pass the object by, and overlaps leave it out.
ObjectInfo* InfoOf(const btCollisionObject* object) {
    return object ? static_cast<ObjectInfo*>(object->getUserPointer()) : nullptr;
}

// Bullet reads triangle meshes in place, so the world keeps its own scaled copy.
struct MeshData {
    // Three floats for each vertex, already multiplied by the scale. The array below holds raw
    // pointers into both vectors, so neither may grow or be replaced while a shape reads them.
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

// What a shape was built from; any difference means a rebuild.
struct ShapeKey {
    // World sizes with the scale in them: half extents for a box, the radius for a sphere, and
    // radius, height and axis for a capsule. A mesh leaves this at zero and uses the fields below.
    glm::vec4 dims{0.0f};
    glm::vec3 center{0.0f};
    glm::vec3 scale{1.0f};
    std::uint32_t meshVersion = 0;
    std::size_t meshVertices = 0;
    std::size_t meshIndices = 0;
    // Addresses are compared along with the sizes, so a vector that was swapped for another of
    // equal length is noticed too. An edit in place changes neither, and shows only through
    // meshVersion.
    const void* meshVertexData = nullptr;
    const void* meshIndexData = nullptr;
    bool operator==(const ShapeKey&) const = default;
};

// One registered collider and all that Bullet has of it. Entries are held by unique_ptr because
// their addresses are handed out: Bullet's user pointer aims at `info`, and a body's `parts` point
// at whole entries.
struct ColliderEntry {
    Collider* collider = nullptr;
    Collider::ShapeType kind = Collider::ShapeType::Box;
    std::uint64_t key = 0;
    ObjectInfo info;
    ShapeKey shapeKey;
    std::unique_ptr<btCollisionShape> shape;  // null when there is nothing to simulate (empty or bad mesh)
    std::unique_ptr<MeshData> mesh;
    std::unique_ptr<btRigidBody> object;  // its own object, unless it is a part of a body's compound
    BodyEntry* attached = nullptr;        // the simulated Rigidbody that owns it, if any
    bool inCompound = false;              // a part of `attached`'s compound
    bool inWorld = false;
    // Set when the collider is attached to a body without being in its compound, or when it first
    // moves. Nothing here sets it back, so an object that once moved stays kinematic.
    bool follows = false;  // moved to its transform before every step (kinematic)
    bool trigger = false;  // the flag it was last resolved with
    bool shapeDirty = true;
    bool objectDirty = true;
    bool warnedDynamicMesh = false;
    glm::vec3 position{0.0f};  // the pose last given to Bullet
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// One registered Rigidbody. Its btRigidBody lives from Add to Remove, and a rebuild only takes it
// out of the world and gives it a new compound, so its velocity lasts through field changes and
// the pointer held by the Rigidbody stays valid.
struct BodyEntry {
    Rigidbody* rb = nullptr;
    ObjectInfo info;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;  // the shape of a body without solid colliders
    std::vector<ColliderEntry*> parts;    // compound children, in order
    glm::vec3 com{0.0f};                  // centre of mass from the object's origin, in its rotated frame
    bool kinematic = false;
    bool inWorld = false;
    bool dirty = true;
    // Field values the body was built with.
    float mass = 0;
    float drag = 0;
    float angularDrag = 0;
    bool useGravity = true;
    // One number for each axis, 0 where motion is frozen and 1 where it is free. Bullet multiplies
    // forces and impulses by them.
    glm::vec3 linearFactor{1.0f};
    glm::vec3 angularFactor{1.0f};
    int layer = 0;
    // The transform's pose after the last write-back or teleport: any other pose was set by game code.
    glm::vec3 syncedPosition{0.0f};
    glm::quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The world's part of the broadphase: the layer matrix, and no contacts that nobody needs (two parts of
// one owner, or two solids of which neither is dynamic). Trigger pairs are kept even between static
// colliders.
class PairFilter final : public btOverlapFilterCallback {
public:
    // Keeps a reference, not a copy, so a change to the masks is seen by the next pair that forms
    // without anything being passed on.
    explicit PairFilter(const std::array<std::uint32_t, PhysicsWorld::kLayerCount>& masks) : masks_(masks) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectInfo* a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ObjectInfo* b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (a == nullptr || b == nullptr) return true;
        // A trigger below a Rigidbody has that body's entry as its owner, the same pointer that
        // the body's own info holds, so it does not report the body it belongs to.
        if (a->owner == b->owner) return false;
        if (!a->trigger && !b->trigger && !a->dynamic && !b->dynamic) return false;
        // One direction is enough, because IgnoreLayerCollision changes both masks together. For
        // layers 3 and 5 this tests bit 5 of masks_[3], which always agrees with bit 3 of
        // masks_[5].
        return (masks_[static_cast<std::size_t>(a->layer)] & (1u << b->layer)) != 0;
    }

private:
    const std::array<std::uint32_t, PhysicsWorld::kLayerCount>& masks_;
};

// Bullet skips pairs of sleeping or static objects; a trigger must keep reporting what rests in it.
class TriggerDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // The flags are joined with OR, so one trigger among the two is enough to have the pair
        // tested, even if both are asleep or static.
        if ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)
            return true;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// The collider a hit or contact on `info` belongs to; `part` is the compound child index.
ColliderEntry* PartOf(const ObjectInfo* info, int part) {
    if (info == nullptr) return nullptr;
    if (info->collider != nullptr) return info->collider;
    if (info->body == nullptr) return nullptr;
    const auto& parts = info->body->parts;
    // With a single part the index says nothing new, so any value finds it, -1 included. With more
    // parts an index out of range gives null, and the callers then drop the hit or contact.
    if (parts.size() == 1) return parts[0];
    return part >= 0 && static_cast<std::size_t>(part) < parts.size() ? parts[static_cast<std::size_t>(part)]
                                                                      : nullptr;
}

// Shared by both ray queries: the layer mask, triggers, and whose hit it is. Back faces of meshes are
// filtered, and a hit whose normal runs with the ray is a ray leaving a solid it started in.
class RayFilter : public btCollisionWorld::RayResultCallback {
public:
    RayFilter(std::uint32_t mask, bool hitTriggers, const btVector3& direction)
        : mask_(mask), hitTriggers_(hitTriggers), direction_(direction) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                  btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectInfo* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // The mask has one bit for each layer: mask 5 (binary 101) lets a ray meet layers 0 and 2.
        // Triggers must also be asked for with `hitTriggers`.
        return info != nullptr && (mask_ & (1u << info->layer)) != 0 && (hitTriggers_ || !info->trigger);
    }

protected:
    // The collider hit, or nullptr when the hit is to be ignored.
    ColliderEntry* Accept(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace,
                          btVector3& normal) const {
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A ray going straight down, (0, -1, 0), meets a floor with normal (0, 1, 0) at a dot
        // product of -1 and counts. On its way out through the underside the product is +1, so
        // that hit is ignored, as is one that merely grazes at 0.
        if (normal.dot(direction_) >= 0) return nullptr;
        // Compound children come with their index and no shape part; triangle hits never come from one.
        const int part = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1
                             ? r.m_localShapeInfo->m_triangleIndex
                             : -1;
        return PartOf(InfoOf(r.m_collisionObject), part);
    }

private:
    std::uint32_t mask_;
    bool hitTriggers_;
    btVector3 direction_;
};

class NearestRay final : public RayFilter {
public:
    using RayFilter::RayFilter;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 normal;
        ColliderEntry* entry = Accept(r, normalInWorldSpace, normal);
        // An ignored hit returns the old limit, so it cannot hide an accepted one further along.
        // The limit starts at 1, and of two hits at the same fraction the first one reported
        // stays.
        if (entry == nullptr || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = entry;
        hitNormal = normal;
        return m_closestHitFraction;
    }
    // Stays null when nothing was accepted; this, and not the fraction, is what NearestHit checks.
    ColliderEntry* hit = nullptr;
    btVector3 hitNormal{0, 0, 0};
};

class AllRays final : public RayFilter {
public:
    AllRays(std::uint32_t mask, bool hitTriggers, const btVector3& direction, std::vector<RaycastHit>& out)
        : RayFilter(mask, hitTriggers, direction), out_(out) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 normal;
        if (ColliderEntry* entry = Accept(r, normalInWorldSpace, normal)) {
            // Hits arrive in the order in which the objects are met, not by distance, and without
            // their point. RaycastAll scales, sorts and thins them and fills in the points once
            // the walk is over.
            RaycastHit& hit = out_.emplace_back();
            hit.distance = r.m_hitFraction;  // a fraction of the ray until the caller scales it
            hit.normal = ToGlm(normal.normalized());
            hit.collider = entry->collider;
            hit.object = &entry->collider->GetGameObject();
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;  // keep going: every hit counts
    }

private:
    std::vector<RaycastHit>& out_;
};

// One primitive in world space; false when the shape is not one of them.
bool RayPrimitive(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                  const btVector3& dir, btScalar length, bool& hit, btScalar& t, btVector3& normal) {
    // The ray is brought into the shape's own frame, where a box has its sides along the axes. The
    // pose neither stretches nor shrinks, so a distance `t` found there holds in the world too,
    // and the transpose of the rotation serves as its inverse.
    const btVector3 o = pose.invXform(from);
    const btVector3 d = pose.getBasis().transpose() * dir;
    btVector3 n;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            // Bullet keeps a box's extents with the collision margin taken off; asking for them
            // with the margin gives back the full size the box was made with.
            hit =
                RayBox(o, d, length, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), t, n);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = RaySphere(o, d, length, static_cast<const btSphereShape&>(shape).getRadius(), t, n);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            hit = RayCapsule(o, d, length, capsule.getRadius(), capsule.getHalfHeight(), capsule.getUpAxis(),
                             t, n);
            break;
        }
        default:
            // False means that this kind of shape is not handled, which is not the same as a miss:
            // `hit` is left untouched, and the caller must go another way.
            return false;
    }
    if (hit) normal = pose.getBasis() * n;
    return true;
}

// Walks Bullet's broadphase along the ray and tests each object met: primitives and compounds of
// them exactly, anything else (meshes) through Bullet.
class RayWalker final : public btBroadphaseRayCallback {
public:
    RayWalker(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from_(from), to_(to), result_(result) {
        dir_ = to - from;
        length_ = dir_.length();
        // `from` and `to` must differ, since this divides by the distance between them. After it
        // dir_ has length 1, so positions along the ray are plain world distances.
        dir_ /= length_;
        // What the broadphase's ray walk reads, set as Bullet's own ray callback sets it.
        for (int i = 0; i < 3; ++i) {
            // A component of 0 gets a huge inverse in place of a division by zero. For direction
            // (0, -1, 0) the inverses are a large number, -1 and a large number, and the signs are
            // 0, 1, 0; the sign picks which face of a bounding box the ray reaches first.
            m_rayDirectionInverse[i] =
                dir_[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir_[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length_;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // A hit at fraction 0 lies at the very start of the ray and cannot be beaten, so the
        // remaining objects need no test. Only a callback that lowers its fraction gets here;
        // AllRays keeps its limit and sees them all.
        if (result_.m_closestHitFraction == btScalar(0)) return false;
        // Bullet's filter takes a non-const proxy but only reads it.
        if (result_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) Test(proxy);
        return true;
    }

    // A gathered object, already filtered: tested when the ray meets its bounds, by the very test
    // that the broadphase's walk gives its leaves, so that exactly the same objects are tested.
    bool ProcessGathered(const btBroadphaseProxy* proxy) {
        if (result_.m_closestHitFraction == btScalar(0)) return false;
        // The cast relies on the proxies coming from a btDbvtBroadphase, whose proxies carry a
        // leaf of the tree. Another kind of broadphase would need another way to the bounds.
        const btDbvtVolume& volume = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        const btVector3 bounds[2] = {volume.Mins(), volume.Maxs()};
        btScalar tmin = 1;
        if (btRayAabb2(from_, m_rayDirectionInverse, m_signs, bounds, tmin, 0, m_lambda_max)) Test(proxy);
        return true;
    }

    // The exact test of one object met along the ray.
    void Test(const btBroadphaseProxy* proxy) {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape& shape = *object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        bool hit = false;
        btScalar t;
        btVector3 normal;
        if (RayPrimitive(shape, pose, from_, dir_, length_, hit, t, normal)) {
            if (hit) Report(object, -1, t, normal);
        } else if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            // Children are tested one by one, each with the body's pose and its own put together.
            // The child's index goes along with the hit, and since children are added in the order
            // of BodyEntry::parts, PartOf can turn it back into a collider.
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                const btTransform childPose = pose * compound.getChildTransform(i);
                if (RayPrimitive(*compound.getChildShape(i), childPose, from_, dir_, length_, hit, t,
                                 normal) &&
                    hit)
                    Report(object, i, t, normal);
            }
        } else {
            // Bullet's own test gives its hits straight to result_, so they too pass through the
            // filter's Accept. The ray has no size, which is why the rotations are the identity.
            const btTransform from(btQuaternion::getIdentity(), from_);
            const btTransform to(btQuaternion::getIdentity(), to_);
            btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(object), &shape, pose,
                                            result_);
        }
    }

private:
    void Report(const btCollisionObject* object, int part, btScalar t, const btVector3& normal) {
        // Bullet's callbacks count in fractions of the ray: a hit 5 metres along a ray of 20 has
        // the fraction 0.25. A hit at or past the present limit is dropped before the callback is
        // asked.
        const btScalar fraction = t / length_;
        if (fraction >= result_.m_closestHitFraction) return;
        btCollisionWorld::LocalShapeInfo info;
        // This is the form in which Bullet reports a compound's child, shape part -1 with the
        // index in the triangle field, and what Accept reads back. Outside a compound the index is
        // -1.
        info.m_shapePart = -1;
        info.m_triangleIndex = part;
        btCollisionWorld::LocalRayResult r(object, &info, normal, fraction);
        // The flag says that the normal is already in world space; without it Accept would rotate
        // it a second time.
        result_.addSingleResult(r, true);
    }

    btVector3 from_;
    btVector3 to_;
    btVector3 dir_;
    btScalar length_;
    btCollisionWorld::RayResultCallback& result_;
};

void CastRay(btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
    RayWalker walker(from, to, result);
    broadphase.rayTest(from, to, walker);
}

// The same ray against gathered objects only: the same tests, without the tree walk.
void CastRay(const std::vector<const btBroadphaseProxy*>& proxies, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
    RayWalker walker(from, to, result);
    for (const btBroadphaseProxy* proxy : proxies)
        if (!walker.ProcessGathered(proxy)) break;
}

// Collects the objects whose bounds meet a box and that a ray with this filter would test.
class BoxGatherer final : public btBroadphaseAabbCallback {
public:
    BoxGatherer(const RayFilter& filter, std::vector<const btBroadphaseProxy*>& out)
        : filter_(filter), out_(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (filter_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) out_.push_back(proxy);
        return true;
    }

private:
    const RayFilter& filter_;
    std::vector<const btBroadphaseProxy*>& out_;
};

enum class TriggerCall { Enter, Stay, Exit };

using Overlap = TriggerOverlaps::Pair;

}  // namespace

// The order of the members matters. The masks come before the filter that refers to them, and the
// dispatcher, broadphase and solver before the world that points to them. Colliders and bodies
// come after the world and so are destroyed before it, which is why the destructor of PhysicsWorld
// takes them out of it first.
struct PhysicsWorld::Impl {
    explicit Impl(Engine& e) : engine(e), filter(collideMasks) {
        // Every bit set means that each layer meets each other one until IgnoreLayerCollision
        // clears a pair.
        collideMasks.fill(~0u);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
    }

    Engine& engine;
    std::array<std::uint32_t, kLayerCount> collideMasks{};
    // Bullet's heap, before anything of Bullet's is made.
    bool heapInstalled = (PhysicsAllocator::Install(), true);
    btDefaultCollisionConfiguration configuration;
    TriggerDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<std::unique_ptr<ColliderEntry>> colliders;  // registration order
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    bool attachmentsDirty = false;
    // A query syncs again when this is set or when the frame differs from syncedFrame. It starts
    // true, so the first query always syncs.
    bool queryDirty = true;
    std::int64_t syncedFrame = -1;
    // Changes whenever objects may have left Bullet's world or moved, so that a gathered ColliderSet
    // can tell it is out of date.
    std::uint64_t stamp = 1;

    TriggerOverlaps triggers;
    // Each buffer sits behind a pointer of its own, so that adding one for a deeper dispatch does
    // not move the vector which an outer loop is still reading.
    std::vector<std::unique_ptr<std::vector<Ref<Behaviour>>>> receiverBuffers;  // one per dispatch depth
    int dispatchDepth = 0;
    // Only compared with the addresses of scenes and never read through, and null while no scene
    // is being unloaded.
    const Scene* unloading = nullptr;

    // --- structure ---------------------------------------------------------------------------------

    ColliderEntry* Find(const Collider& c) {
        for (auto& e : colliders)
            if (e->collider == &c) return e.get();
        return nullptr;
    }

    static BodyEntry* EntryOf(const Rigidbody& rb) {
        return rb.body_ ? static_cast<ObjectInfo*>(rb.body_->getUserPointer())->body : nullptr;
    }

    // The nearest Rigidbody on the collider's object or above it, if it is simulated.
    static BodyEntry* FindBody(const Collider& c) {
        // The search ends at the first Rigidbody it meets. If that one is not simulated the answer
        // is null, even with a simulated one further up, so a collider does not pass to a body
        // above its nearest.
        for (const Transform* t = &c.GetTransform(); t != nullptr; t = t->Parent())
            if (const Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>()) return EntryOf(*rb);
        return nullptr;
    }

    // The Bullet object itself is kept for reuse, and a second call does no harm beyond another
    // stamp. The stamp rises in any case, which makes gathered sets fall back to a full ray.
    void RemoveObject(ColliderEntry& e) {
        ++stamp;
        if (e.inWorld) world.removeRigidBody(e.object.get());
        e.inWorld = false;
    }

    // Takes the body out of the world before its compound changes; it is rebuilt at the next sync.
    void DetachBody(BodyEntry& b) {
        ++stamp;
        if (b.inWorld) world.removeRigidBody(b.body.get());
        b.inWorld = false;
        b.dirty = true;
        b.parts.clear();
        // The body must let go of the compound before the next line frees it. The empty shape
        // belongs to the entry for its whole life, so the body is not left pointing at a shape
        // that is gone.
        if (b.body) b.body->setCollisionShape(b.empty.get());
        b.compound.reset();
    }

    void SetAttachment(ColliderEntry& e, BodyEntry* want) {
        Collider& c = *e.collider;
        // Meshes and triggers stay out of the compound even below a Rigidbody: a mesh cannot be
        // moved by a dynamic body, and a trigger flag counts for a whole Bullet object, so it
        // would take the response from the solid parts as well.
        const bool compound = want != nullptr && !c.isTrigger && e.kind != Collider::ShapeType::Mesh;
        // Noted before the early return, because PollCollider compares against it. Without this a
        // collider with no body would be resolved again at each sync after its flag changed.
        e.trigger = c.isTrigger;
        if (want == e.attached && compound == e.inCompound) return;
        // The old body loses a part and has to be rebuilt without it. Below, the new body is
        // detached for the same reason, so a move from one body to another rebuilds both.
        if (e.inCompound && e.attached) DetachBody(*e.attached);
        RemoveObject(e);
        e.attached = want;
        e.inCompound = compound;
        if (compound) {
            DetachBody(*want);
        } else {
            e.objectDirty = true;
            // A collider attached but not in the compound has to be carried along with its
            // transform, so it is made kinematic from the start and not at its first move.
            if (want != nullptr) e.follows = true;
        }
        if (want && e.kind == Collider::ShapeType::Mesh && !want->rb->isKinematic && !e.warnedDynamicMesh) {
            e.warnedDynamicMesh = true;
            DebugLog::Warning(
                "MeshCollider on \"{}\" only follows its transform: a dynamic Rigidbody cannot move a mesh. "
                "Make the Rigidbody kinematic or use box, sphere or capsule colliders",
                c.GetGameObject().Name());
        }
    }

    // Goes over all colliders, because a Rigidbody that came or went may change the nearest body
    // of any collider below it. SetAttachment returns early for those whose answer is the same, so
    // they are not rebuilt.
    void ResolveAttachments() {
        attachmentsDirty = false;
        for (auto& e : colliders) SetAttachment(*e, FindBody(*e->collider));
    }

    // --- shapes ------------------------------------------------------------------------------------

    static ShapeKey KeyFor(const ColliderEntry& e) {
        // Fields that a shape does not use keep their defaults in both keys and compare equal.
        // Floats are compared exactly, so the smallest change in size leads to a rebuild.
        ShapeKey k;
        switch (e.kind) {
            case Collider::ShapeType::Box: {
                const auto& box = static_cast<const BoxCollider&>(*e.collider);
                k.dims = glm::vec4(box.WorldHalfExtents(), 0.0f);
                // The centre does not change the Bullet shape, but a compound stores where each
                // part sits. Having it in the key makes a moved centre detach the body and lay out
                // its parts again.
                k.center = box.center;
                break;
            }
            case Collider::ShapeType::Sphere: {
                const auto& sphere = static_cast<const SphereCollider&>(*e.collider);
                k.dims = glm::vec4(sphere.WorldRadius(), 0.0f, 0.0f, 0.0f);
                k.center = sphere.center;
                break;
            }
            case Collider::ShapeType::Capsule: {
                const auto& capsule = static_cast<const CapsuleCollider&>(*e.collider);
                k.dims = glm::vec4(capsule.WorldRadius(), capsule.WorldHeight(),
                                   static_cast<float>(capsule.Axis()), 0.0f);
                k.center = capsule.center;
                break;
            }
            case Collider::ShapeType::Mesh: {
                const auto& mesh = static_cast<const MeshCollider&>(*e.collider);
                k.scale = mesh.GetTransform().LossyScale();
                k.meshVersion = mesh.MeshVersion();
                k.meshVertices = mesh.vertices.size();
                k.meshIndices = mesh.indices.size();
                k.meshVertexData = mesh.vertices.data();
                k.meshIndexData = mesh.indices.data();
                break;
            }
        }
        return k;
    }

    // The collider's solid in world space: where Bullet's shape sits and how it is turned.
    static void WorldPose(const ColliderEntry& e, glm::vec3& position, glm::quat& rotation) {
        const Transform& t = e.collider->GetTransform();
        rotation = t.Rotation();
        switch (e.kind) {
            case Collider::ShapeType::Box:
                position = static_cast<const BoxCollider&>(*e.collider).WorldCenter();
                break;
            case Collider::ShapeType::Sphere:
                position = static_cast<const SphereCollider&>(*e.collider).WorldCenter();
                break;
            case Collider::ShapeType::Capsule:
                position = static_cast<const CapsuleCollider&>(*e.collider).WorldCenter();
                break;
            case Collider::ShapeType::Mesh:
                // A mesh has no centre of its own: its vertices are measured from the object's
                // origin, with the scale already worked in by BuildMesh.
                position = t.Position();
                break;
        }
    }

    void BuildShape(ColliderEntry& e) {
        // A compound points at its children without owning them, so the body gives it up before
        // the child's shape is freed below. The body is then dirty and gets a new compound later
        // in the same sync.
        if (e.inCompound && e.attached) DetachBody(*e.attached);
        RemoveObject(e);
        e.objectDirty = true;
        // The object must not point at the shape about to go.
        if (e.object) e.object->setCollisionShape(nullptr);
        e.shape.reset();
        e.mesh.reset();
        e.shapeKey = KeyFor(e);
        // Cleared even if no shape comes out of this. A bad mesh is therefore tried, and its error
        // logged, once for each change of its key and not at every sync.
        e.shapeDirty = false;
        constexpr float kSmallest = 1e-3f;  // Bullet misbehaves with flat or empty primitives
        switch (e.kind) {
            case Collider::ShapeType::Box: {
                const glm::vec3 half =
                    glm::max(static_cast<BoxCollider&>(*e.collider).WorldHalfExtents(), glm::vec3(kSmallest));
                e.shape = std::make_unique<btBoxShape>(ToBt(half));
                break;
            }
            case Collider::ShapeType::Sphere:
                e.shape = std::make_unique<btSphereShape>(
                    std::max(static_cast<SphereCollider&>(*e.collider).WorldRadius(), kSmallest));
                break;
            case Collider::ShapeType::Capsule: {
                const auto& capsule = static_cast<CapsuleCollider&>(*e.collider);
                const float r = std::max(capsule.WorldRadius(), kSmallest);
                // Bullet wants the length of the straight part without the round ends. Height 2
                // with radius 0.5 gives 1; height 0.8 with the same radius would give -0.2, is
                // held at 0 and so makes a ball.
                const float cylinder = std::max(0.0f, capsule.WorldHeight() - 2.0f * r);
                switch (capsule.Axis()) {
                    case 0:
                        e.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
                        break;
                    case 2:
                        e.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
                        break;
                    default:
                        e.shape = std::make_unique<btCapsuleShape>(r, cylinder);
                        break;
                }
                break;
            }
            case Collider::ShapeType::Mesh:
                BuildMesh(e);
                break;
        }
    }

    void BuildMesh(ColliderEntry& e) {
        const auto& mesh = static_cast<const MeshCollider&>(*e.collider);
        if (const std::string problem = mesh.MeshProblem(); !problem.empty()) {
            DebugLog::Error(
                "MeshCollider on \"{}\" {}; it is left out of physics until SetMesh gives it a valid mesh",
                mesh.GetGameObject().Name(), problem);
            return;
        }
        // An empty mesh is no error. The shape stays null, and BuildObject then keeps the collider
        // out of the world.
        if (mesh.indices.empty()) return;
        auto data = std::make_unique<MeshData>();
        const glm::vec3 scale = mesh.GetTransform().LossyScale();
        data->vertices.reserve(mesh.vertices.size() * 3);
        for (const glm::vec3& v : mesh.vertices) {
            const glm::vec3 s = v * scale;
            data->vertices.insert(data->vertices.end(), {s.x, s.y, s.z});
        }
        // A copy, since the loop below may reorder it. With a scale of (-1, 1, 1) the product is
        // -1 and a triangle 0, 1, 2 becomes 0, 2, 1; with two mirrored axes the product is
        // positive and the order stays.
        data->indices = mesh.indices;
        // A mirroring scale turns faces inside out; keep them facing the way the mesh says.
        if (scale.x * scale.y * scale.z < 0)
            for (std::size_t i = 0; i + 2 < data->indices.size(); i += 3)
                std::swap(data->indices[i + 1], data->indices[i + 2]);
        // Bullet gets raw pointers with the distance from one entry to the next in bytes: three
        // ints for a triangle, three floats for a vertex. The vectors must have their final size
        // by now.
        data->array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(data->indices.size() / 3), data->indices.data(),
            static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh.vertices.size()), data->vertices.data(),
            static_cast<int>(3 * sizeof(float)));
        e.shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
        // Moving the pointer leaves the vectors where they are, so the addresses given to Bullet
        // stay good, and the entry now keeps them for as long as the shape needs them.
        e.mesh = std::move(data);
    }

    // --- objects -----------------------------------------------------------------------------------

    // (Re)creates the Bullet object of a collider that is not part of a compound.
    void BuildObject(ColliderEntry& e) {
        RemoveObject(e);
        e.objectDirty = false;
        // Without a shape the collider stays out of the world with its dirty flag cleared. A later
        // BuildShape sets the flag again.
        if (!e.shape) return;
        Collider& c = *e.collider;
        if (!e.object) {
            // Mass 0 makes an object that forces do not move, and without a motion state its pose
            // is set directly. The object is kept for later rebuilds, hence the clearing of old
            // flags below.
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e.shape.get());
            e.object = std::make_unique<btRigidBody>(info);
        } else {
            e.object->setCollisionShape(e.shape.get());
        }
        btRigidBody& o = *e.object;
        int flags = o.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Kinematic rather than static once it moves, so that Bullet gives it a velocity to push with.
        flags |= e.follows ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        // A kinematic object must stay awake, or Bullet would stop taking up its moves. The state
        // is forced because the ordinary setter does not leave DISABLE_DEACTIVATION once it is
        // set.
        o.forceActivationState(e.follows ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        e.info = ObjectInfo{};
        e.info.collider = &e;
        e.info.layer = c.GetGameObject().Layer();
        e.info.trigger = c.isTrigger;
        // Everything attached to one Rigidbody shares its entry as owner, so a trigger and the
        // body above it do not meet. Without a body the object is the owner, and two colliders on
        // one object ignore each other.
        e.info.owner =
            e.attached ? static_cast<const void*>(e.attached) : static_cast<const void*>(&c.GetGameObject());
        o.setUserPointer(&e.info);
        WorldPose(e, e.position, e.rotation);
        o.setWorldTransform(Pose(e.position, e.rotation));
        // Bullet takes a kinematic object's velocity from the difference between these two
        // transforms. Making them equal lets a new object start at rest and not with a jump from
        // its former place.
        o.setInterpolationWorldTransform(o.getWorldTransform());
        // Every object gets the same group and mask, so Bullet's own groups separate nothing and
        // PairFilter decides. It may be asked during this call, so the info must be complete
        // before it.
        world.addRigidBody(&o, 1, -1);
        e.inWorld = true;
    }

    void BuildBody(BodyEntry& b) {
        DetachBody(b);
        b.dirty = false;
        Rigidbody& rb = *b.rb;
        // What is copied here is what PollBody later compares with the component. A field that
        // shapes the body but is not copied would change without a rebuild.
        b.kinematic = rb.isKinematic;
        b.mass = rb.mass;
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.useGravity = rb.useGravity;
        b.linearFactor = LinearFactor(rb);
        b.angularFactor = AngularFactor(rb);
        b.layer = rb.GetGameObject().Layer();

        // Parts whose shape could not be made are passed over. The order in `parts` is the order
        // of the compound's children, and PartOf depends on that.
        for (auto& e : colliders)
            if (e->attached == &b && e->inCompound && e->shape) b.parts.push_back(e.get());

        const Transform& t = rb.GetTransform();
        const glm::vec3 position = t.Position();
        const glm::quat rotation = t.Rotation();
        const glm::quat inverse = glm::inverse(rotation);
        // The centre of mass sits amid the parts, so that a box turns about its middle.
        glm::vec3 sum(0.0f);
        std::vector<std::pair<glm::vec3, glm::quat>> poses(b.parts.size());
        for (std::size_t i = 0; i < b.parts.size(); ++i) {
            WorldPose(*b.parts[i], poses[i].first, poses[i].second);
            sum += inverse * (poses[i].first - position);
        }
        // A plain average of the part centres, not weighted by size. Parts at (0, 0, 0) and (2, 0,
        // 0) in the object's frame give (1, 0, 0); without parts the centre is the object's
        // origin.
        b.com = b.parts.empty() ? glm::vec3(0.0f) : sum / static_cast<float>(b.parts.size());
        // Bullet's body has its origin at the centre of mass, not at the object's origin. Each
        // part's world pose is brought into this frame by toLocal, and WriteBack takes the offset
        // off again.
        const btTransform frame = Pose(position + rotation * b.com, rotation);
        const btTransform toLocal = frame.inverse();

        btRigidBody& body = *b.body;
        btCollisionShape* shape = b.empty.get();
        if (!b.parts.empty()) {
            b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
            for (std::size_t i = 0; i < b.parts.size(); ++i)
                b.compound->addChildShape(toLocal * Pose(poses[i].first, poses[i].second),
                                          b.parts[i]->shape.get());
            shape = b.compound.get();
        }
        body.setCollisionShape(shape);

        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.kinematic) {
            // setMassProps(0) marks the body static, which would keep Bullet from moving it.
            body.setMassProps(0, btVector3(0, 0, 0));
            flags &= ~btCollisionObject::CF_STATIC_OBJECT;
            body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            float mass = rb.mass;
            // Written as a negation so that NaN is caught along with zero and negative masses. A
            // mass of 0 would make Bullet treat the body as static.
            if (!(mass > 0)) {
                DebugLog::Warning("Rigidbody on \"{}\" has mass {}; using 0.001 (give it a positive mass)",
                                  rb.GetGameObject().Name(), mass);
                mass = 0.001f;
            }
            // A body of mass 2 without solid parts gets 0.2 about each axis. It must not be zero,
            // since Bullet takes zero inertia to mean that torque cannot turn the body.
            btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a small ball, without solid parts
            if (b.compound) b.compound->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
            body.setCollisionFlags(flags);
            // A body that was kinematic until now still has the state that forbids sleep. It goes
            // back to the ordinary one so that it can come to rest.
            if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
        body.updateInertiaTensor();
        body.setLinearFactor(ToBt(b.linearFactor));
        body.setAngularFactor(ToBt(b.angularFactor));
        body.setDamping(DampingFor(rb.drag), DampingFor(rb.angularDrag));
        if (rb.useGravity) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(ToBt(gravity));
        } else {
            // The flag is needed as well as the zero gravity: addRigidBody gives the world's
            // gravity to a dynamic body that does not have it.
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        // The layer and the dynamic flag have to be right before addRigidBody, because PairFilter
        // reads them when the body's pairs form. The layer is that of the Rigidbody's object and
        // counts for all the parts of the compound.
        b.info.layer = b.layer;
        b.info.dynamic = !b.kinematic;
        body.setWorldTransform(frame);
        body.setInterpolationWorldTransform(frame);
        // Noting the pose used here keeps SyncBodyPose, which runs later in the same sync, from
        // taking the body for one that game code has moved.
        b.syncedPosition = position;
        b.syncedRotation = rotation;
        world.addRigidBody(&body, 1, -1);
        b.inWorld = true;
    }

    static glm::vec3 LinearFactor(const Rigidbody& rb) {
        return {rb.freezePositionX ? 0.0f : 1.0f, rb.freezePositionY ? 0.0f : 1.0f,
                rb.freezePositionZ ? 0.0f : 1.0f};
    }
    static glm::vec3 AngularFactor(const Rigidbody& rb) {
        // This one flag outweighs the three single ones: if it is set, no axis turns whatever they
        // say.
        if (rb.freezeRotation) return glm::vec3(0.0f);
        return {rb.freezeRotationX ? 0.0f : 1.0f, rb.freezeRotationY ? 0.0f : 1.0f,
                rb.freezeRotationZ ? 0.0f : 1.0f};
    }
    // Bullet's damping d keeps (1 - d)^dt of the velocity per step; drag keeps 1 / (1 + drag · dt).
    static float DampingFor(float drag) {
        // Negative drag and NaN give no damping, so neither gets into the power below.
        if (!(drag > 0)) return 0.0f;
        const double dt = Clock::kFixedStep;
        // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With a step of 0.02, for instance, drag 1
        // keeps 1 / 1.02, about 0.980, for each step; to the power of 50 that is about 0.371, so d
        // is about 0.629.
        return static_cast<float>(std::clamp(1.0 - std::pow(1.0 / (1.0 + drag * dt), 1.0 / dt), 0.0, 1.0));
    }

    // --- sync --------------------------------------------------------------------------------------

    void PollCollider(ColliderEntry& e) {
        Collider& c = *e.collider;
        // Turning a trigger into a solid or back may move the collider between the compound and an
        // object of its own, so the attachment is settled before the other checks.
        if (c.isTrigger != e.trigger) SetAttachment(e, FindBody(c));
        // For a collider with its own object, a new layer or trigger flag is met by building the
        // object again, so that its pairs form anew. A part of a compound needs no such check, as
        // its layer comes from the Rigidbody.
        if (!e.inCompound && e.inWorld &&
            (c.GetGameObject().Layer() != e.info.layer || c.isTrigger != e.info.trigger))
            e.objectDirty = true;
        if (!e.shapeDirty && !(KeyFor(e) == e.shapeKey)) e.shapeDirty = true;
    }

    void PollBody(BodyEntry& b) {
        const Rigidbody& rb = *b.rb;
        if (b.dirty) return;
        // Any difference takes the body out of the world and marks it dirty, and the same Sync
        // then builds it with the new values. Its velocity lives in the Bullet body and is not
        // lost.
        if (rb.isKinematic != b.kinematic || rb.mass != b.mass || rb.drag != b.drag ||
            rb.angularDrag != b.angularDrag || rb.useGravity != b.useGravity ||
            LinearFactor(rb) != b.linearFactor || AngularFactor(rb) != b.angularFactor ||
            rb.GetGameObject().Layer() != b.layer)
            DetachBody(b);
    }

    void SyncBodyPose(BodyEntry& b, bool forStep) {
        if (!b.inWorld) return;
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        const Transform& t = rb.GetTransform();
        const glm::vec3 position = t.Position();
        const glm::quat rotation = t.Rotation();
        // An exact comparison works because WriteBack stores what the transform itself returns. A
        // transform that nobody touched therefore compares equal, and Bullet's more precise state
        // is left alone.
        if (position != b.syncedPosition || rotation != b.syncedRotation) {
            // A kinematic body follows; a dynamic one was put somewhere by game code and jumps there.
            const btTransform frame = Pose(position + rotation * b.com, rotation);
            body.setWorldTransform(frame);
            // A dynamic body's interpolation pose is moved too, so the jump is not drawn out. A
            // kinematic body keeps the old one, and Bullet works out from the difference the
            // velocity with which it pushes others.
            if (!b.kinematic) {
                body.setInterpolationWorldTransform(frame);
                body.activate(true);
            }
            // A step refreshes the bounds by itself, but a query reads the broadphase at once and
            // would look for the body in its old place.
            if (!forStep) world.updateSingleAabb(&body);
            b.syncedPosition = position;
            b.syncedRotation = rotation;
        }
        // A sync for a query leaves the pending forces where they are; they wait for the next
        // step, so casting a ray does not use them up.
        if (!forStep) return;
        const bool pushed =
            rb.pendingForce_ != glm::vec3(0.0f) || rb.pendingImpulse_ != glm::vec3(0.0f) ||
            rb.pendingTorque_ != glm::vec3(0.0f) || rb.pendingTorqueImpulse_ != glm::vec3(0.0f) ||
            rb.pendingSpinAcceleration_ != glm::vec3(0.0f) || rb.pendingSpinChange_ != glm::vec3(0.0f);
        if (pushed && !b.kinematic) {
            body.activate(true);
            body.applyCentralForce(ToBt(rb.pendingForce_));
            body.applyTorque(ToBt(rb.pendingTorque_));
            body.applyCentralImpulse(ToBt(rb.pendingImpulse_));
            body.applyTorqueImpulse(ToBt(rb.pendingTorqueImpulse_));
            // These two change the spin directly, whatever the inertia: an acceleration of 10 at a
            // step of 0.02 adds 0.2. Setting a velocity does not apply the angular factor as the
            // torque calls do, so frozen axes are masked here.
            const glm::vec3 spin =
                rb.pendingSpinAcceleration_ * static_cast<float>(Clock::kFixedStep) + rb.pendingSpinChange_;
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(spin * b.angularFactor));
        }
        // Cleared for kinematic bodies too, though nothing was applied to them. Otherwise forces
        // would pile up and strike all at once when the body becomes dynamic.
        if (pushed) {
            rb.pendingForce_ = rb.pendingImpulse_ = rb.pendingTorque_ = rb.pendingTorqueImpulse_ =
                glm::vec3(0.0f);
            rb.pendingSpinAcceleration_ = rb.pendingSpinChange_ = glm::vec3(0.0f);
        }
    }

    void SyncColliderPose(ColliderEntry& e, bool forStep) {
        glm::vec3 position;
        glm::quat rotation;
        WorldPose(e, position, rotation);
        // Most syncs end here for a collider that stands still, which keeps it static and cheap
        // for Bullet.
        if (position == e.position && rotation == e.rotation) return;
        btRigidBody& o = *e.object;
        const btTransform before = o.getWorldTransform();
        // The first move turns a static object into a kinematic one, and that needs a rebuild to
        // take it out of the world and add it again. BuildObject also records the new pose, so
        // nothing is left to do after it.
        if (!e.follows) {
            e.follows = true;
            BuildObject(e);
            // Moving from where it was gives the first step its velocity too.
            o.setInterpolationWorldTransform(before);
            return;
        }
        o.setWorldTransform(Pose(position, rotation));
        if (!forStep) world.updateSingleAabb(&o);
        e.position = position;
        e.rotation = rotation;
    }

    void Sync(bool forStep) {
        // Raised on every sync, even one that finds nothing to do, so a set of colliders gathered
        // before it is taken as out of date.
        ++stamp;
        if (attachmentsDirty) ResolveAttachments();
        // Polling only marks what has changed; the building comes after it. That way an entry with
        // several changes is built once in a sync.
        for (auto& e : colliders) PollCollider(*e);
        for (auto& b : bodies) PollBody(*b);
        for (auto& e : colliders)
            if (e->shapeDirty) BuildShape(*e);
        // After the shapes, because a compound needs the finished shapes of its parts, and
        // BuildShape may have detached bodies that were in order until then.
        for (auto& b : bodies)
            if (b->dirty) BuildBody(*b);
        for (auto& e : colliders)
            if (!e->inCompound && e->objectDirty) BuildObject(*e);
        // Poses come last, as they need objects that are in the world. What was built just now has
        // its present pose already and passes through quickly.
        for (auto& b : bodies) SyncBodyPose(*b, forStep);
        for (auto& e : colliders)
            if (!e->inCompound && e->inWorld) SyncColliderPose(*e, forStep);
    }

    void PrepareQuery() {
        const std::int64_t frame = engine.GetClock().FrameCount();
        // At most one sync in a frame unless something marks the world dirty. A transform moved
        // after that sync counts for rays when the flag is set, when the next frame begins or when
        // SyncTransforms is called.
        if (!queryDirty && frame == syncedFrame) return;
        Sync(false);
        queryDirty = false;
        syncedFrame = frame;
    }

    void WriteBack() {
        for (auto& b : bodies) {
            // Kinematic bodies are led by their transforms and not the other way round, and a
            // sleeping body has not moved, so its transform need not be touched.
            if (!b->inWorld || b->kinematic || !b->body->isActive()) continue;
            const btTransform& frame = b->body->getWorldTransform();
            const glm::quat rotation = glm::normalize(ToGlm(frame.getRotation()));
            Transform& t = b->rb->GetTransform();
            // Goes from the centre of mass back to the object's origin, with the new rotation.
            // With the centre at (1, 0, 0), no rotation and the body at (5, 0, 0), the transform
            // is set to (4, 0, 0).
            t.SetPosition(ToGlm(frame.getOrigin()) - rotation * b->com);
            t.SetRotation(rotation);
            // Read back from the transform instead of taken from Bullet, since passing through a
            // parent may round the values. The smallest difference would look like a teleport at
            // the next sync and wake the body.
            b->syncedPosition = t.Position();
            b->syncedRotation = t.Rotation();
        }
    }

    // --- triggers ----------------------------------------------------------------------------------

    void AddOverlap(const ColliderEntry* x, const ColliderEntry* y) {
        // PartOf gives null for a contact that belongs to no known collider, and such a contact is
        // left out.
        if (x == nullptr || y == nullptr || x == y) return;
        triggers.Add(x->key, x->collider, x->collider->isTrigger, y->key, y->collider,
                     y->collider->isTrigger);
    }

    void GatherOverlaps() {
        triggers.BeginStep();
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            // Contacts between two solids are no concern of the triggers. One object without
            // contact response is enough to keep the manifold.
            if (!((o0->getCollisionFlags() | o1->getCollisionFlags()) &
                  btCollisionObject::CF_NO_CONTACT_RESPONSE))
                continue;
            const ObjectInfo* i0 = InfoOf(o0);
            const ObjectInfo* i1 = InfoOf(o1);
            if (i0 == nullptr || i1 == nullptr) continue;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& point = m->getContactPoint(p);
                // Bullet also keeps points of shapes that are close but still apart, with a
                // distance of zero or more. Only real penetration counts, so a trigger does not
                // fire on a near miss.
                if (point.getDistance() >= 0) continue;
                // With a compound on either side the points may belong to different parts, so all
                // of them are looked at, and the same pair can be added several times in one step.
                AddOverlap(PartOf(i0, point.m_index0), PartOf(i1, point.m_index1));
                if (i0->collider && i1->collider) break;  // one pair whatever the number of points
            }
        }
    }

    std::vector<Ref<Behaviour>>& ReceiverBuffer() {
        // Depth 0 needs one buffer, depth 1 two, and so on. The buffers are kept, so later
        // dispatches of the same depth use their room again.
        while (receiverBuffers.size() <= static_cast<std::size_t>(dispatchDepth))
            receiverBuffers.push_back(std::make_unique<std::vector<Ref<Behaviour>>>());
        return *receiverBuffers[static_cast<std::size_t>(dispatchDepth)];
    }

    static void CollectBehaviours(const GameObject& object, std::vector<Ref<Behaviour>>& out) {
        // References are gathered and not plain pointers, because a handler may destroy a
        // behaviour that comes later in the list.
        for (const auto& component : object.Components())
            if (auto* b = dynamic_cast<Behaviour*>(component.get())) out.emplace_back(b);
    }

    // Calls the behaviours on `self`'s side (its object and its Rigidbody's object) about `other`.
    void DeliverSide(TriggerCall call, Collider& self, Collider& other) {
        const GameObject& object = self.GetGameObject();
        // An object about to be destroyed, or in the scene being unloaded, is not called. The
        // other side is decided on by a call of its own and may still hear.
        if (object.IsDestroyRequested() || (unloading != nullptr && &object.GetScene() == unloading)) return;
        std::vector<Ref<Behaviour>>& receivers = ReceiverBuffer();
        receivers.clear();
        CollectBehaviours(object, receivers);
        // The Rigidbody's object is added only if it is another one; otherwise its behaviours
        // would be called twice for one event.
        if (const Rigidbody* rb = self.AttachedRigidbody(); rb && &rb->GetGameObject() != &object)
            CollectBehaviours(rb->GetGameObject(), receivers);
        // Handlers may disable colliders, which delivers exits from inside this loop.
        ++dispatchDepth;
        // Lowers the depth on every way out, an exception from a handler included, so that later
        // dispatches do not go on using a deeper buffer.
        ScopeExit lower([this] { --dispatchDepth; });
        for (const Ref<Behaviour>& ref : receivers) {
            Behaviour* b = ref.Get();
            // Asked right before each call and not while gathering, since an earlier handler in
            // this very loop may have disabled or destroyed the behaviour.
            if (b == nullptr || b->IsDestroyRequested() || !b->IsActiveAndEnabled()) continue;
            switch (call) {
                case TriggerCall::Enter:
                    b->OnTriggerEnter(other);
                    break;
                case TriggerCall::Stay:
                    b->OnTriggerStay(other);
                    break;
                case TriggerCall::Exit:
                    b->OnTriggerExit(other);
                    break;
            }
        }
    }

    // An exit of an overlap that has ended, to the sides that heard its enter.
    void DeliverExit(const Overlap& pair, const Collider* skip = nullptr) {
        Collider* first = pair.first.Get();
        Collider* second = pair.second.Get();
        // If either collider no longer exists there is nothing to hand to a handler, so neither
        // side is called.
        if (first == nullptr || second == nullptr) return;
        if (pair.firstHeard && first != skip) DeliverSide(TriggerCall::Exit, *first, *second);
        if (pair.secondHeard && second != skip) DeliverSide(TriggerCall::Exit, *second, *first);
    }

    // An enter or stay of a live overlap. Handlers may end it (and send its exit) at any point, which
    // also moves the list's entries, so it is looked up afresh before each side.
    void DeliverLive(TriggerCall call, const Overlap& pair) {
        Collider* first = pair.first.Get();
        Collider* second = pair.second.Get();
        if (first == nullptr || second == nullptr) return;
        Overlap* live = triggers.Find(pair);
        if (live == nullptr) return;
        // Marked before the handlers run. If one of them disables a collider, the exit is sent
        // from inside the call and must reach this side, which has heard the enter, but not the
        // second side, which has not.
        if (call == TriggerCall::Enter) live->firstHeard = true;
        if (live->firstHeard) DeliverSide(call, *first, *second);
        // The handlers just called may have ended the overlap or moved the list's entries, so the
        // old pointer must not be used again.
        live = triggers.Find(pair);
        if (live == nullptr) return;
        if (call == TriggerCall::Enter) live->secondHeard = true;
        if (live->secondHeard) DeliverSide(call, *second, *first);
    }

    void DispatchTriggers() {
        // Exits first, so that moving from one trigger straight into the next ends in the new one.
        for (const Overlap& pair : triggers.Exits()) DeliverExit(pair);
        for (const Overlap& pair : triggers.Enters()) DeliverLive(TriggerCall::Enter, pair);
        for (const Overlap& pair : triggers.Stays()) DeliverLive(TriggerCall::Stay, pair);
    }
};

// ---------------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() {
    // Bullet's world still walks what it holds when it goes, so everything leaves it first.
    for (auto& e : impl_->colliders) {
        impl_->RemoveObject(*e);
        // The component may outlive this world, so it forgets it here. Its next registration also
        // expects this pointer to be null.
        e->collider->world_ = nullptr;
    }
    for (auto& b : impl_->bodies) {
        impl_->DetachBody(*b);
        b->rb->world_ = nullptr;
        b->rb->body_ = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    return engine.GetOrAddSystem<PhysicsWorld>();
}

glm::vec3 PhysicsWorld::Gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    impl_->gravity = gravity;
    impl_->world.setGravity(ToBt(gravity));
    // Bullet leaves sleeping bodies with the old gravity.
    for (auto& b : impl_->bodies)
        if (b->useGravity && !b->kinematic) b->body->setGravity(ToBt(gravity));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    assert(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount);
    // A call that changes nothing ends here and so spares the rebuild of every object on both
    // layers.
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    auto& masks = impl_->collideMasks;
    // Called for both directions, so that the order of a pair does not matter. Ignoring layers 2
    // and 5 clears bit 5 in masks[2] and bit 2 in masks[5].
    const auto set = [&](int x, int y) {
        if (ignore)
            masks[static_cast<std::size_t>(x)] &= ~(1u << y);
        else
            masks[static_cast<std::size_t>(x)] |= 1u << y;
    };
    set(a, b);
    set(b, a);
    // Bullet only filters pairs as they form: objects on these layers join afresh.
    for (auto& e : impl_->colliders)
        if (e->inWorld && (e->info.layer == a || e->info.layer == b)) e->objectDirty = true;
    // Bodies are detached at once and join again at the next sync, while colliders with their own
    // objects are only marked and leave the world when they are rebuilt.
    for (auto& body : impl_->bodies)
        if (body->inWorld && (body->layer == a || body->layer == b)) impl_->DetachBody(*body);
    impl_->queryDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    assert(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount);
    return (impl_->collideMasks[static_cast<std::size_t>(a)] & (1u << b)) == 0;
}

namespace {

// The nearest hit of one ray; `cast` walks the candidates (the world's tree, or a gathered set).
template <class Cast>
std::optional<RaycastHit> NearestHit(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                     std::uint32_t layerMask, bool hitTriggers, Cast&& cast) {
    const float length = glm::length(direction);
    // Negated comparisons also turn away NaN. A direction too short to be normalized, or a
    // distance that is not positive, gives no hit and leaves the walker without a ray of no
    // length.
    if (!(length > 1e-12f) || !(maxDistance > 0)) return std::nullopt;
    const glm::vec3 unit = direction / length;
    // The limit makes an infinite maxDistance usable, since the end point of the ray has to be a
    // finite position.
    const float distance = std::min(maxDistance, PhysicsWorld::kMaxRayDistance);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * distance);
    NearestRay ray(layerMask, hitTriggers, ToBt(unit));
    cast(from, to, ray);
    if (ray.hit == nullptr) return std::nullopt;
    RaycastHit hit;
    // The fraction refers to the shortened ray, so it is multiplied by that length and not by
    // maxDistance: 0.25 of 20 metres is 5.
    hit.distance = ray.m_closestHitFraction * distance;
    hit.point = origin + unit * hit.distance;
    hit.normal = ToGlm(ray.hitNormal.normalized());
    hit.collider = ray.hit->collider;
    hit.object = &hit.collider->GetGameObject();
    return hit;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, int layerMask, bool hitTriggers) {
    impl_->PrepareQuery();
    // The mask becomes unsigned so that its bits can be tested one by one; -1 turns into all bits
    // set and stands for all layers.
    return NearestHit(origin, direction, maxDistance, static_cast<std::uint32_t>(layerMask), hitTriggers,
                      [&](const btVector3& from, const btVector3& to, NearestRay& ray) {
                          CastRay(impl_->broadphase, from, to, ray);
                      });
}

void PhysicsWorld::GatherColliders(const glm::vec3& min, const glm::vec3& max, ColliderSet& out,
                                   int layerMask, bool hitTriggers) {
    impl_->PrepareQuery();
    out.proxies_.clear();
    // Room for every object of the world, so that a set never grows in play when more of them come
    // into its box (it gets this room on its first gathering).
    out.proxies_.reserve(static_cast<std::size_t>(impl_->world.getNumCollisionObjects()));
    out.layerMask_ = static_cast<std::uint32_t>(layerMask);
    out.hitTriggers_ = hitTriggers;
    // Taken after PrepareQuery, which may sync and raise the stamp. Taken before it, the set could
    // be out of date from the start.
    out.worldStamp_ = impl_->stamp;
    // Used for its layer and trigger test alone, so that the set holds just what a ray would test.
    // That test does not look at the direction, so any will do.
    const NearestRay filter(out.layerMask_, hitTriggers, btVector3(0, 0, 1));
    BoxGatherer gatherer(filter, out.proxies_);
    impl_->broadphase.aabbTest(ToBt(min), ToBt(max), gatherer);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const ColliderSet& set, const glm::vec3& origin,
                                                const glm::vec3& direction, float maxDistance) {
    // A set from before the world last changed may name objects that are gone, or miss new ones.
    const Impl& m = *impl_;
    // Three things must hold: nothing was synced, removed or detached since the gathering, no
    // change is waiting, and the frame is the same. If one fails, the whole world is searched with
    // the set's own mask and trigger choice.
    const bool fresh =
        set.worldStamp_ == m.stamp && !m.queryDirty && m.syncedFrame == m.engine.GetClock().FrameCount();
    if (!fresh)
        return Raycast(origin, direction, maxDistance, static_cast<int>(set.layerMask_), set.hitTriggers_);
    // Only the gathered objects are tested here, so a ray that leaves the box they were gathered
    // from can miss what stands outside it. Callers must choose a box that holds their rays.
    return NearestHit(origin, direction, maxDistance, set.layerMask_, set.hitTriggers_,
                      [&](const btVector3& from, const btVector3& to, NearestRay& ray) {
                          CastRay(set.proxies_, from, to, ray);
                      });
}

int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             std::vector<RaycastHit>& out, int layerMask, bool hitTriggers) {
    // Emptied before the checks, so a ray that is turned away leaves no hits of an earlier call
    // behind.
    out.clear();
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0)) return 0;
    const glm::vec3 unit = direction / length;
    const float distance = std::min(maxDistance, kMaxRayDistance);
    impl_->PrepareQuery();
    AllRays ray(static_cast<std::uint32_t>(layerMask), hitTriggers, ToBt(unit), out);
    CastRay(impl_->broadphase, ToBt(origin), ToBt(origin + unit * distance), ray);
    for (RaycastHit& hit : out) {
        hit.distance *= distance;
        hit.point = origin + unit * hit.distance;
    }
    // Sorting has to come before the thinning below, which keeps the first hit of each collider
    // and relies on that being the nearest.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    // A mesh can be crossed more than once: keep each collider's nearest hit.
    std::size_t kept = 0;
    // Works within the same vector: kept is at most i, so no hit is overwritten before it is read.
    // Collider A at 2, B at 3 and A again at 5 leave A at 2 and B at 3. The time grows with the
    // square of the number of hits.
    for (std::size_t i = 0; i < out.size(); ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < kept && !seen; ++j) seen = out[j].collider == out[i].collider;
        if (!seen) out[kept++] = out[i];
    }
    out.resize(kept);
    return static_cast<int>(kept);
}

void PhysicsWorld::SyncTransforms() {
    // Syncs without asking whether it is needed. This is the way to make rays see transforms that
    // were moved since this frame's last sync.
    impl_->Sync(false);
    impl_->queryDirty = false;
    impl_->syncedFrame = impl_->engine.GetClock().FrameCount();
}

btDiscreteDynamicsWorld& PhysicsWorld::NativeWorld() {
    impl_->PrepareQuery();
    return impl_->world;
}

void PhysicsWorld::FixedStep(double dt) {
    Impl& m = *impl_;
    m.Sync(true);
    // With 0 substeps Bullet takes the whole dt as one step and does not interpolate, so the poses
    // read afterwards are those of the simulation itself.
    m.world.stepSimulation(static_cast<btScalar>(dt), 0);
    m.WriteBack();
    // Marked as synced before the handlers run: transforms and Bullet agree after WriteBack, so a
    // ray cast from a handler needs no new sync unless something has changed by then.
    m.queryDirty = false;
    m.syncedFrame = m.engine.GetClock().FrameCount();
    // Reads the contacts of the step just made, and this comes before any handler can remove
    // objects and their manifolds. Handlers run last and so find the new poses in the transforms.
    m.GatherOverlaps();
    m.triggers.Compare();
    m.DispatchTriggers();
}

void PhysicsWorld::SceneLoaded(Scene& /*scene*/) {
    impl_->unloading = nullptr;
}

void PhysicsWorld::SceneUnloading(Scene& scene) {
    // From here until SceneLoaded clears it, objects of this scene get no trigger calls, though
    // their colliders may still end overlaps as they are removed.
    impl_->unloading = &scene;
}

void PhysicsWorld::ColliderChanged() {
    impl_->queryDirty = true;
}

void PhysicsWorld::Add(Collider& collider) {
    Impl& m = *impl_;
    assert(collider.world_ == nullptr && m.Find(collider) == nullptr);
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->kind = collider.Shape();
    entry->key = KeyOf(collider);
    collider.world_ = this;
    // Stays valid after the move below, since only the pointer changes hands and the entry remains
    // where it is.
    ColliderEntry& e = *entry;
    m.colliders.push_back(std::move(entry));
    // Nothing enters Bullet yet: a new entry is dirty in shape and object, and the next sync
    // builds it. If the collider joins a compound, its body leaves the world until then.
    m.SetAttachment(e, Impl::FindBody(collider));
    m.queryDirty = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    Impl& m = *impl_;
    auto it = std::find_if(m.colliders.begin(), m.colliders.end(),
                           [&](const auto& e) { return e->collider == &collider; });
    assert(it != m.colliders.end());
    collider.world_ = nullptr;
    ColliderEntry& e = **it;
    // The compound must go before the entry is erased, as it points at the shape that the entry
    // owns.
    if (e.inCompound && e.attached) m.DetachBody(*e.attached);
    m.RemoveObject(e);
    // Copied because `e` is gone after the erase, while the overlaps are looked up by this key.
    const std::uint64_t key = e.key;
    m.colliders.erase(it);
    m.queryDirty = true;

    // Overlaps it was in end now; the exits go out once the world no longer holds it.
    std::vector<Overlap> ended;
    m.triggers.Remove(key, ended);
    // A destroyed collider's side hears nothing more.
    const bool destroyed = collider.IsDestroyRequested() || collider.GetGameObject().IsDestroyRequested();
    // Last of all, with the lists in order again, because handlers may add or remove colliders
    // themselves. Nothing of the erased entry is used any more.
    for (const Overlap& o : ended) m.DeliverExit(o, destroyed ? &collider : nullptr);
}

void PhysicsWorld::Add(Rigidbody& rb) {
    Impl& m = *impl_;
    assert(rb.world_ == nullptr);
    auto entry = std::make_unique<BodyEntry>();
    BodyEntry& b = *entry;
    b.rb = &rb;
    // Gives the Bullet body a shape from its first moment. It also serves while the compound is
    // being replaced and when there are no solid parts.
    b.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.empty.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.info.body = &b;
    b.info.owner = &b;
    b.body->setUserPointer(&b.info);
    // The motion stored in the component goes into the new body, so one that was removed and added
    // again carries on at the speed it had.
    b.body->setLinearVelocity(ToBt(rb.velocity_));
    b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    rb.world_ = this;
    rb.body_ = b.body.get();
    m.bodies.push_back(std::move(entry));
    // Colliders already registered may have this Rigidbody as their nearest one now. They are
    // attached at the next sync and not here.
    m.attachmentsDirty = true;
    m.queryDirty = true;
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    Impl& m = *impl_;
    auto it = std::find_if(m.bodies.begin(), m.bodies.end(), [&](const auto& b) { return b->rb == &rb; });
    assert(it != m.bodies.end());
    BodyEntry& b = **it;
    m.DetachBody(b);
    // Keep its motion for when it comes back.
    rb.velocity_ = ToGlm(b.body->getLinearVelocity());
    rb.angularVelocity_ = ToGlm(b.body->getAngularVelocity());
    // The pointers are cleared here and not left to ResolveAttachments, since the entry they name
    // is freed below. At the next sync each of these colliders looks for a body again and may find
    // one further up.
    for (auto& e : m.colliders) {
        if (e->attached != &b) continue;
        m.RemoveObject(*e);
        e->attached = nullptr;
        e->inCompound = false;
        e->objectDirty = true;
    }
    rb.world_ = nullptr;
    rb.body_ = nullptr;
    m.bodies.erase(it);
    m.attachmentsDirty = true;
    m.queryDirty = true;
}

}  // namespace bw
