/*
 * Turns a camera's transform and lens settings into view and projection matrices, and uses them to
 * project world points to pixels. The screen size comes from the current engine, while the camera
 * list belongs to the engine of the camera's own object. Attaching puts a camera on that list and
 * destruction takes it off, so Main can usually pick one without walking the scenes.
 */
#include "engine/render/Camera.hpp"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Transform.hpp"
#include "engine/render/CameraRegistry.hpp"
#include "engine/ui/Screen.hpp"

namespace bw {

float Camera::Aspect() const {
    const Screen& screen = Screen::Of(Engine::Current());
    // A screen of zero height would cause a division by zero, so it counts as square.
    return screen.Height() > 0 ? static_cast<float>(screen.Width()) / static_cast<float>(screen.Height())
                               : 1.0f;
}

int Camera::PixelWidth() const {
    return Screen::Of(Engine::Current()).Width();
}
int Camera::PixelHeight() const {
    return Screen::Of(Engine::Current()).Height();
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Left-handed: the camera looks along +Z, so the eye looks at position + forward.
    return glm::lookAtLH(t.Position(), t.Position() + t.Forward(), t.Up());
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // A point level with the eye has a w of 0, which must not reach the division.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    // Behind the camera w is negative, so x and y come out mirrored yet may still lie within the
    // screen; callers need to check that the returned z is positive.
    const glm::vec2 ndc{clip.x / w, clip.y / w};
    // Maps -1..1 to 0..size: an ndc.x of 0.5 on a screen 800 pixels wide gives 0.75 * 800 = 600.
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(PixelWidth()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(PixelHeight()), view.z};
}

float Camera::VerticalFromHorizontalFov(float horizontalDegrees, float aspect) {
    const float half = glm::radians(horizontalDegrees) * 0.5f;
    // The tangents of the half angles, not the angles themselves, are in the ratio of the aspect:
    // 90 degrees across at aspect 2 gives 2 * atan(1 / 2), about 53 degrees. The aspect must not
    // be zero.
    return glm::degrees(2.0f * std::atan(std::tan(half) / aspect));
}

Camera::~Camera() {
    // Leaves the list so that it keeps no dangling pointer; a camera that was never attached is on
    // none.
    if (registry_ != nullptr) registry_->Remove(*this);
}

void Camera::Attached() {
    registry_ = &CameraRegistry::Of(GetGameObject().GetEngine());
    registry_->Add(*this);
}

// What a search of the scene's objects would find: live, active and enabled.
bool Camera::CountsForMain() const {
    const GameObject& object = GetGameObject();
    return !IsDestroyRequested() && !object.IsDestroyRequested() && IsActiveAndEnabled();
}

Camera* Camera::Main(Engine& engine) {
    // Looks the registry up without creating it, unlike CameraRegistry::Of.
    const CameraRegistry* registry = engine.FindSystem<CameraRegistry>();
    if (registry == nullptr) return nullptr;
    Camera* only = nullptr;
    int candidates = 0;
    for (Camera* camera : registry->Cameras()) {
        if (!camera->CountsForMain()) continue;
        // A sole candidate is returned whatever its tag; the tag matters only when there are
        // several.
        only = camera;
        ++candidates;
    }
    // A level has one camera. With several, which is first depends on scene order, so search it.
    if (candidates <= 1) return only;
    Camera* first = nullptr;
    // The active scene comes first, so among untagged cameras one there wins over one in the
    // persistent scene.
    for (const Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (const auto& object : scene->Objects()) {
            if (!object->ActiveInHierarchy() || object->IsDestroyRequested()) continue;
            for (const auto& component : object->Components()) {
                auto* camera = dynamic_cast<Camera*>(component.get());
                if (camera == nullptr || !camera->CountsForMain()) continue;
                // A tagged camera ends the search at once, while an untagged one is only
                // remembered, since a tagged one may still follow in either scene.
                if (camera->CompareTag("MainCamera")) return camera;
                if (first == nullptr) first = camera;
            }
        }
    }
    return first;
}

void Camera::Register(ComponentRegistry& registry) {
    if (registry.Contains("Camera")) return;
    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace bw
