#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.hpp"
#include "engine/physics/ForceMode.hpp"

class btRigidBody;

namespace bw {

class PhysicsWorld;

// Makes its object's colliders, and those of descendants without a Rigidbody of their own, one body
// that the physics world moves.
//
// Dynamic (the default): gravity, forces and contacts move it, and after every physics step it writes
// its pose to the transform. Setting the transform's pose by hand teleports it at the next step.
// Kinematic (`isKinematic`): it follows its transform before every step and pushes dynamic bodies.
//
// The fields may be changed at any time; the world applies them before the next step. Forces and
// impulses are applied in the next physics step: one added in FixedUpdate acts in the step that
// follows it, one added in Update in the first step of the next frame. A force (ForceMode::Force or
// Acceleration) acts during that single step, so a steady push is added again every FixedUpdate.
class Rigidbody final : public Behaviour {
public:
    float mass = 1.0f;
    // Linear and angular drag per second: velocity shrinks by the factor 1 / (1 + drag · dt) a step.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // Constraints along / about the world axes; freezeRotation locks all three rotation axes (a
    // player capsule that must not tip over).
    bool freezeRotation = false;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezePositionZ = false;

    // Metres per second, world space. For a kinematic body, the motion of its last step.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Degrees per second about the world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& degreesPerSecond);

    // Applied at the centre of mass, in world space.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // About the world axes. With Acceleration and VelocityChange the vector is in degrees per second
    // (squared), like AngularVelocity.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // About the body's own axes (as it is turned now).
    void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // A body at rest for a while sleeps until something touches it or its velocity is set.
    bool IsSleeping() const;
    void WakeUp();

    // Whether the physics world currently simulates this body (enabled on an active object).
    bool IsSimulated() const { return world_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    // Kept while not simulated, handed to the body when it joins the world.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};  // radians per second
    // Applied by the world before the next step, then cleared.
    glm::vec3 pendingForce_{0.0f};
    glm::vec3 pendingImpulse_{0.0f};
    glm::vec3 pendingTorque_{0.0f};
    glm::vec3 pendingTorqueImpulse_{0.0f};
    glm::vec3 pendingSpinAcceleration_{0.0f};  // radians per second squared
    glm::vec3 pendingSpinChange_{0.0f};        // radians per second
    PhysicsWorld* world_ = nullptr;
    btRigidBody* body_ = nullptr;  // owned by the world
};

}  // namespace bw
