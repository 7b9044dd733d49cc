/*
 * Sets the camera's field of view once in Start, from the screen's shape, then moves the camera
 * after its target in every LateUpdate. A missing camera or target makes the step concerned do
 * nothing.
 */
#include "game/actors/CameraFollowPlayer.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/render/Camera.hpp"

namespace bw {

float CameraFollowPlayer::HorizontalFovFor(int width, int height) const {
    // A 1080 × 1920 screen gives 0.5625 and phoneFov; 1536 × 2048 gives 0.75 and tabletFov. A zero
    // height counts as square, hence tablet.
    const float ratio = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    return ratio < kTabletAspectFrom ? phoneFov : tabletFov;
}

void CameraFollowPlayer::Start() {
    Camera* camera = GetComponent<Camera>();
    if (camera == nullptr) return;
    const float horizontal = HorizontalFovFor(camera->PixelWidth(), camera->PixelHeight());
    camera->SetFieldOfView(Camera::VerticalFromHorizontalFov(horizontal, camera->Aspect()));
}

void CameraFollowPlayer::LateUpdate() {
    const GameObject* target = objectToFollow.Get();
    if (target == nullptr) return;
    const glm::vec3 thief = target->GetTransform().Position();
    Transform& self = GetTransform();
    // With the default yDelimer, a thief at z = 5 puts the camera at z = -5.2.
    self.SetPosition(glm::vec3(thief.x, self.Position().y, thief.z - yDelimer));
}

void CameraFollowPlayer::Register(ComponentRegistry& registry) {
    if (registry.Contains("CameraFollowPlayer")) return;
    registry.Register<CameraFollowPlayer>("CameraFollowPlayer")
        .Field("objectToFollow", &CameraFollowPlayer::objectToFollow)
        .Field("yDelimer", &CameraFollowPlayer::yDelimer)
        .Field("phoneFov", &CameraFollowPlayer::phoneFov)
        .Field("tabletFov", &CameraFollowPlayer::tabletFov);
}

}  // namespace bw
