/*
 * Turns its object on every frame to face the current position of the watched spot, with world Y
 * as up; without a spot the rotation stays as it is.
 */
#include "game/guards/CameraSearch.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "game/guards/CameraPoint.hpp"

namespace bw {

void CameraSearch::Update() {
    if (const CameraPoint* point = cameraPoint.Get())
        GetTransform().LookAt(point->GetTransform().Position(), glm::vec3(0.0f, 1.0f, 0.0f));
}

void CameraSearch::Register(ComponentRegistry& registry) {
    if (registry.Contains("CameraSearch")) return;
    registry.Register<CameraSearch>("CameraSearch").Field("cameraPoint", &CameraSearch::cameraPoint);
}

}  // namespace bw
