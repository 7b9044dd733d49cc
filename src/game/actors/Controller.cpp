/*
 * Update reads the input: it turns the body toward the pointer's world point and stores a velocity
 * from the axes. FixedUpdate later applies that velocity to the position, so movement follows the
 * physics step while input is sampled per frame. Start must have found the camera for turning and
 * the rigidbody for moving; without one, only that half stops.
 */
#include "game/actors/Controller.hpp"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/input/Input.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"

namespace bw {

glm::vec3 Controller::ScreenToWorldPoint(const Camera& camera, const glm::vec3& screen) {
    const float w = static_cast<float>(camera.PixelWidth());
    const float h = static_cast<float>(camera.PixelHeight());
    const glm::vec2 ndc(w > 0 ? screen.x / w * 2.0f - 1.0f : 0.0f, h > 0 ? screen.y / h * 2.0f - 1.0f : 0.0f);
    // Half the view's height at that depth: a 60 degree field of view at depth 10 gives about
    // 5.77. Pixel x = 1440 of 1920 maps to 0.5, halfway from the centre to the right edge.
    const float halfHeight = std::tan(glm::radians(camera.FieldOfView()) * 0.5f) * screen.z;
    const glm::vec3 local(ndc.x * halfHeight * camera.Aspect(), ndc.y * halfHeight, screen.z);
    const Transform& t = camera.GetTransform();
    return t.Position() + t.Rotation() * local;
}

void Controller::Start() {
    rigidbody = GetComponent<Rigidbody>();
    viewCamera = Camera::Main(GetGameObject().GetEngine());
}

void Controller::Update() {
    const Input& input = Input::Of(GetGameObject().GetEngine());
    if (const Camera* camera = viewCamera.Get()) {
        const glm::vec2 pointer = input.PointerPosition();
        const float depth = camera->GetTransform().Position().y;
        glm::vec3 point = ScreenToWorldPoint(*camera, glm::vec3(pointer, depth));
        Transform& self = GetTransform();
        // Raises the point by the body's own height, as the depth used above is measured down to y
        // = 0.
        point.y += self.Position().y;
        if (glm::length(point - self.Position()) > 1e-5f) self.LookAt(point);
    }
    const glm::vec3 axes(input.GetAxisRaw("Horizontal"), 0.0f, input.GetAxisRaw("Vertical"));
    const float length = glm::length(axes);
    // Normalising keeps diagonals no faster: axes (1, 0, 1) at speed 6 give about 4.24 along each.
    velocity = (length > 1e-5f ? axes / length : glm::vec3(0.0f)) * moveSpeed;
}

void Controller::FixedUpdate() {
    if (rigidbody.Get() == nullptr) return;
    Transform& self = GetTransform();
    self.SetPosition(self.Position() + velocity * static_cast<float>(DeltaTime()));
}

void Controller::Register(ComponentRegistry& registry) {
    if (registry.Contains("Controller")) return;
    registry.Register<Controller>("Controller").Field("moveSpeed", &Controller::moveSpeed);
}

}  // namespace bw
