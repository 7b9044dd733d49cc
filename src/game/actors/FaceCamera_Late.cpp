/*
 * Orients an object from the camera's rotation each frame, in LateUpdate so that camera moves made
 * in Update are already in place. The camera's position plays no part, so objects sharing a camera
 * and settings end up parallel, wherever they stand.
 */
#include "game/actors/FaceCamera_Late.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/render/Camera.hpp"

namespace bw {

glm::vec3 FaceCamera_Late::GetAxis(Axis refAxis) {
    switch (refAxis) {
        case Axis::down:
            return {0, -1, 0};
        case Axis::left:
            return {-1, 0, 0};
        case Axis::right:
            return {1, 0, 0};
        case Axis::forward:
            return {0, 0, 1};
        case Axis::back:
            return {0, 0, -1};
        case Axis::up:
        default:
            return {0, 1, 0};
    }
}

void FaceCamera_Late::Start() {
    // A camera set in the scene takes precedence over the main one.
    if (!referenceCamera) referenceCamera = Camera::Main(GetGameObject().GetEngine());
}

void FaceCamera_Late::LateUpdate() {
    const Camera* camera = referenceCamera.Get();
    if (camera == nullptr) {
        // Covers a camera that is missing or has since gone. The replacement is first used on the
        // next LateUpdate, so this frame keeps the old orientation.
        referenceCamera = Camera::Main(GetGameObject().GetEngine());
        return;
    }
    const glm::quat r = camera->GetTransform().Rotation();
    const glm::vec3 away = reverseFace ? glm::vec3(0, 0, 1) : glm::vec3(0, 0, -1);
    Transform& self = GetTransform();
    // LookAt needs a point, so a direction one unit long is added to the object's own position.
    // With an unrotated camera, reverseFace off and axis up, an object at (2, 1, 5) looks at (2,
    // 1, 4) with (0, 1, 0) as its up.
    self.LookAt(self.Position() + r * away, r * GetAxis(axis));
}

void FaceCamera_Late::Register(ComponentRegistry& registry) {
    if (registry.Contains("FaceCamera_Late")) return;
    registry.Register<FaceCamera_Late>("FaceCamera_Late")
        .Field("referenceCamera", &FaceCamera_Late::referenceCamera)
        .Field("reverseFace", &FaceCamera_Late::reverseFace)
        .Field("axis", &FaceCamera_Late::axis);
}

}  // namespace bw
