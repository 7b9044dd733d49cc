#include "game/guards/FieldOfView.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/scene/ObjectDescription.hpp"
#include "engine/util/ScopeExit.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/guards/EnemyControl.hpp"

namespace bw {

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
constexpr float kZeroPointSqr = 1e-10f;
constexpr const char* kWallTag = "Wall";
constexpr const char* kPlayerTag = "Player";

bool IsZero(const glm::vec3& p) {
    return glm::dot(p, p) < kZeroPointSqr;
}

// Unsigned angle between two directions in degrees; 0 when either has no length.
float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f)) * kRadToDeg;
}

float NumberField(const ComponentDescription& c, const char* name) {
    for (const auto& [field, value] : c.fields)
        if (field->name == name && value.is_number()) return value.get<float>();
    return 0.0f;
}

}  // namespace

int FieldOfView::StepCount(float viewAngle, float meshResolution) {
    // nearbyint rounds in the current mode, which is to nearest with halves to even.
    return static_cast<int>(std::nearbyint(viewAngle * meshResolution));
}

void FieldOfView::Awake() {
    hits_.reserve(kHitsReserved);
    viewMesh = std::make_shared<Mesh>();
    viewMesh->name = "View Mesh";
    if (MeshFilter* filter = viewMeshFilter.Get()) filter->SetMesh(viewMesh);
    enemyControl = GetComponent<EnemyControl>();
    playerControls = GetGameObject().GetEngine().FindObjectOfType<PlayerControls>();
}

void FieldOfView::Update() {
    FindPlayer();
}

void FieldOfView::LateUpdate() {
    DrawFieldOfView();
}

void FieldOfView::FindPlayer() {
    EnemyControl* guard = enemyControl.Get();
    PlayerControls* player = playerControls.Get();
    if (guard == nullptr || player == nullptr) return;

    const Transform& self = GetTransform();
    const glm::vec3 origin = self.Position();
    const glm::vec3 toPlayer = player->GetTransform().Position() - origin;
    const float distance = glm::length(toPlayer);
    const glm::vec3 direction = distance > 0.0f ? toPlayer / distance : glm::vec3(0.0f);

    if (AngleBetween(self.Forward(), direction) >= viewAngle / 2) return;
    if (!guard->CanFindPlayer()) return;
    if (distance > viewRadius) return;

    // Every layer the default mask takes; the ray stops at the thief's position, so a wall behind
    // it does not count. Hits come nearest first.
    PhysicsWorld::Of(GetGameObject().GetEngine())
        .RaycastAll(origin, direction, distance, hits_, PhysicsWorld::kDefaultRaycastLayers);
    for (const RaycastHit& hit : hits_) {
        if (hit.object == nullptr) continue;
        if (hit.object->CompareTag(kWallTag)) return;
        if (hit.object->CompareTag(kPlayerTag)) {
            guard->FoundTarget(*player, true);
            return;
        }
    }
}

glm::vec3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal) angleInDegrees += GetTransform().EulerAngles().y;
    return {std::sin(angleInDegrees * kDegToRad), 0.0f, std::cos(angleInDegrees * kDegToRad)};
}

ViewCastInfo FieldOfView::ViewCast(float globalAngle) {
    const glm::vec3 dir = DirFromAngle(globalAngle, true);
    const glm::vec3 origin = GetTransform().Position();
    PhysicsWorld& physics = PhysicsWorld::Of(GetGameObject().GetEngine());
    const auto hit = castGathered_ ? physics.Raycast(obstacles_, origin, dir, viewRadius)
                                   : physics.Raycast(origin, dir, viewRadius, obstacleMask);
    if (hit) return {true, hit->point, hit->distance, globalAngle};
    return {false, origin + dir * viewRadius, viewRadius, globalAngle};
}

EdgeInfo FieldOfView::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) {
    float minAngle = minViewCast.angle;
    float maxAngle = maxViewCast.angle;
    glm::vec3 minPoint(0.0f);
    glm::vec3 maxPoint(0.0f);
    for (int i = 0; i < edgeResolveIterations; ++i) {
        const float angle = (minAngle + maxAngle) / 2;
        const ViewCastInfo probe = ViewCast(angle);
        // Always measured against the first ray passed in, never against the last probe kept.
        const bool exceeded = std::fabs(minViewCast.dst - probe.dst) > edgeDstThreshold;
        if (probe.hit == minViewCast.hit && !exceeded) {
            minAngle = angle;
            minPoint = probe.point;
        } else {
            maxAngle = angle;
            maxPoint = probe.point;
        }
    }
    return {minPoint, maxPoint};
}

std::pair<glm::vec3, glm::vec3> FieldOfView::SectorBounds(float yaw) const {
    // A degree more on each side and a centimetre all round, for the rounding of the rays' angles
    // and ends.
    constexpr float kSlackDegrees = 1.0f;
    constexpr float kMargin = 0.01f;
    const float from = yaw - viewAngle / 2 - kSlackDegrees;
    const float to = yaw + viewAngle / 2 + kSlackDegrees;
    glm::vec3 low(0.0f), high(0.0f);  // the guard's own position is a corner of the sector
    const auto include = [&](float angle) {
        const glm::vec3 p = DirFromAngle(angle, true) * viewRadius;
        low = glm::min(low, p);
        high = glm::max(high, p);
    };
    if (!(to - from < 360.0f)) {
        include(0);
        include(90);
        include(180);
        include(270);
    } else {
        include(from);
        include(to);
        // The arc reaches furthest along an axis where it crosses that axis's direction.
        for (float axis = std::ceil(from / 90.0f) * 90.0f; axis <= to; axis += 90.0f) include(axis);
    }
    const glm::vec3 margin(kMargin);
    return {low - margin, high + margin};
}

void FieldOfView::DrawFieldOfView() {
    const int stepCount = StepCount(viewAngle, meshResolution);
    // The scene check rejects such cones; one changed at run time simply shows nothing.
    if (stepCount < 1 || viewMesh == nullptr) return;
    const float stepAngle = viewAngle / static_cast<float>(stepCount);
    const Transform& self = GetTransform();
    const float yaw = self.EulerAngles().y;

    // Every ray and edge probe of the fan stays in the flat sector it sweeps, so one query of the
    // world for the sector's bounds finds every wall that can stop them.
    const glm::vec3 origin = self.Position();
    const auto [low, high] = SectorBounds(yaw);
    PhysicsWorld::Of(GetGameObject().GetEngine())
        .GatherColliders(origin + low, origin + high, obstacles_, obstacleMask);
    castGathered_ = true;
    ScopeExit ungather([this] { castGathered_ = false; });

    // A fan has stepCount + 1 rays and at most two edge points between neighbours: room for the
    // largest one up front, so that a guard walking into a busier view allocates nothing.
    const auto mostPoints = static_cast<std::size_t>(stepCount) * 3 + 1;
    if (viewPoints_.capacity() < mostPoints) {
        viewPoints_.reserve(mostPoints);
        vertices_.reserve(mostPoints + 1);
        triangles_.reserve((mostPoints - 1) * 3);
        viewMesh->Reserve(mostPoints + 1, (mostPoints - 1) * 3);
    }
    viewPoints_.clear();
    ViewCastInfo old;
    for (int i = 0; i <= stepCount; ++i) {
        const float angle = yaw - viewAngle / 2 + stepAngle * static_cast<float>(i);
        const ViewCastInfo cast = ViewCast(angle);
        if (i > 0) {
            const bool thresholdExceeded = std::fabs(old.dst - cast.dst) > edgeDstThreshold;
            if (old.hit != cast.hit || (old.hit && cast.hit && thresholdExceeded)) {
                const EdgeInfo edge = FindEdge(old, cast);
                if (!IsZero(edge.pointA)) viewPoints_.push_back(edge.pointA);
                if (!IsZero(edge.pointB)) viewPoints_.push_back(edge.pointB);
            }
        }
        viewPoints_.push_back(cast.point);
        old = cast;
    }

    castGathered_ = false;

    // Rebuilt in place: the buffers here and in the mesh keep their storage from frame to frame.
    const std::size_t vertexCount = viewPoints_.size() + 1;
    vertices_.resize(vertexCount);
    vertices_[0] = glm::vec3(0.0f);
    if (self.Parent() == nullptr) {
        // The guard's inverse rotation once for the whole fan; the same arithmetic as
        // InverseTransformPoint, so the same vertices.
        const glm::quat inverse = glm::inverse(self.LocalRotation());
        const glm::vec3 position = self.LocalPosition();
        const glm::vec3 scale = self.LocalScale();
        for (std::size_t k = 0; k < viewPoints_.size(); ++k) {
            const glm::vec3 unrotated = inverse * (viewPoints_[k] - position);
            vertices_[k + 1] =
                glm::vec3(scale.x != 0 ? unrotated.x / scale.x : 0, scale.y != 0 ? unrotated.y / scale.y : 0,
                          scale.z != 0 ? unrotated.z / scale.z : 0);
        }
    } else {
        for (std::size_t k = 0; k < viewPoints_.size(); ++k)
            vertices_[k + 1] = self.InverseTransformPoint(viewPoints_[k]);
    }
    // A fan's triangles depend on its size only.
    const std::size_t indexCount = (vertexCount - 2) * 3;
    if (triangles_.size() != indexCount) {
        triangles_.resize(indexCount);
        for (std::size_t k = 0; k + 2 < vertexCount; ++k) {
            triangles_[k * 3] = 0;
            triangles_[k * 3 + 1] = static_cast<int>(k + 1);
            triangles_[k * 3 + 2] = static_cast<int>(k + 2);
        }
    }
    viewMesh->Clear();
    viewMesh->AssignVertices(vertices_);
    viewMesh->AssignTriangles(triangles_);
    viewMesh->RecalculateNormals();
}

void FieldOfView::Register(ComponentRegistry& registry) {
    if (registry.Contains("FieldOfView")) return;
    registry.Register<FieldOfView>("FieldOfView")
        .Field("viewRadius", &FieldOfView::viewRadius)
        .Field("viewAngle", &FieldOfView::viewAngle)
        .Field("targetMask", &FieldOfView::targetMask)
        .Field("obstacleMask", &FieldOfView::obstacleMask)
        .Field("meshResolution", &FieldOfView::meshResolution)
        .Field("edgeResolveIterations", &FieldOfView::edgeResolveIterations)
        .Field("edgeDstThreshold", &FieldOfView::edgeDstThreshold)
        .Field("viewMeshFilter", &FieldOfView::viewMeshFilter)
        // Each step and each edge iteration is a ray cast, every frame.
        .Range("meshResolution", 0, 10)
        .Range("edgeResolveIterations", 0, 16)
        .CheckFields([](const ComponentDescription& c) -> FieldsError {
            const float angle = NumberField(c, "viewAngle");
            const float resolution = NumberField(c, "meshResolution");
            if (StepCount(angle, resolution) >= 1) return {};
            return {
                "meshResolution",
                fmt::format("viewAngle {} × meshResolution {} rounds to {} steps; the cone needs at least "
                            "one step",
                            angle, resolution, StepCount(angle, resolution))};
        });
}

}  // namespace bw
