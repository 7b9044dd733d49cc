#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/math/Color.hpp"
#include "engine/object/Behaviour.hpp"

namespace bw {

class CameraRegistry;
class ComponentRegistry;
class Engine;

// The eye the world is drawn from: its object's position and rotation, looking along its forward
// (+Z), with a vertical field of view in degrees. The screen gives the aspect and pixel size.
class Camera final : public Behaviour {
public:
    ~Camera() override;

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.10f, 0.12f, 0.18f, 1.0f};

    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees) { fieldOfView = degrees; }

    // Width over height of the screen.
    float Aspect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    // Left-handed view and projection (depth −1..1 as OpenGL expects).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    // A world point in screen pixels (origin bottom left) with z the distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    // The vertical field of view that gives `horizontalDegrees` across a screen of `aspect`.
    static float VerticalFromHorizontalFov(float horizontalDegrees, float aspect);

    // The camera tagged "MainCamera" that is active and enabled, else the first active camera;
    // nullptr when there is none.
    static Camera* Main(Engine& engine);

    static void Register(ComponentRegistry& registry);

private:
    void Attached() override;
    bool CountsForMain() const;

    CameraRegistry* registry_ = nullptr;  // the engine's list this camera is on
};

}  // namespace bw
