#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class Camera;
class ComponentRegistry;
class Rigidbody;

// A keyboard-and-mouse test driver for a body: moves it by the raw "Horizontal" and "Vertical" axes
// and turns it toward the mouse pointer on the floor.
class Controller final : public Behaviour {
public:
    float moveSpeed = 6.0f;  // scene

    Ref<Rigidbody> rigidbody;
    Ref<Camera> viewCamera;
    // The velocity of the last frame.
    glm::vec3 velocity{0.0f};

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The world point under screen pixel (x, y) at `depth` in front of `camera`.
    static glm::vec3 ScreenToWorldPoint(const Camera& camera, const glm::vec3& screen);

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
