/*
 * Gives game code access to a body that the physics world simulates. Velocities go straight to the
 * Bullet body while there is one and are otherwise held in fields, whereas forces and torques are
 * summed into pending vectors that the world applies later. Enabling adds the component to the
 * world and disabling removes it; the world, a friend of the class, is what sets `world_` and
 * `body_`. Angles cross the interface in degrees but are held in radians.
 */
#include "engine/physics/Rigidbody.hpp"

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace bw {

namespace {
btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
}  // namespace

glm::vec3 Rigidbody::Velocity() const {
    return body_ ? ToGlm(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (body_ == nullptr) {
        velocity_ = velocity;
        return;
    }
    body_->setLinearVelocity(ToBt(velocity));
    // Bullet does not wake a sleeping body when its velocity is set, so without this the body
    // would stay where it is.
    body_->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    // Both sources are in radians, so one conversion serves the live body and the held value.
    return glm::degrees(body_ ? ToGlm(body_->getAngularVelocity()) : angularVelocity_);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& degreesPerSecond) {
    const glm::vec3 radians = glm::radians(degreesPerSecond);
    if (body_ == nullptr) {
        angularVelocity_ = radians;
        return;
    }
    body_->setAngularVelocity(ToBt(radians));
    body_->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (world_ == nullptr) {
        DebugLog::Warning(
            "AddForce on the Rigidbody of \"{}\", which is disabled or inactive, is ignored; enable it first",
            GetGameObject().Name());
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels the division by mass in the step: an acceleration of 3
            // on a mass of 2 adds a force of 6. The mass is read now, so changing it before the
            // step does not rescale what was already added.
            pendingForce_ += force * mass;
            break;
        case ForceMode::Impulse:
            pendingImpulse_ += force;
            break;
        case ForceMode::VelocityChange:
            pendingImpulse_ += force * mass;
            break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (world_ == nullptr) {
        DebugLog::Warning(
            "AddTorque on the Rigidbody of \"{}\", which is disabled or inactive, is ignored; enable it "
            "first",
            GetGameObject().Name());
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_ += torque;
            break;
        case ForceMode::Impulse:
            pendingTorqueImpulse_ += torque;
            break;
        case ForceMode::Acceleration:
            // Turning this into a torque would take the body's inertia, not just its mass, so it
            // is summed separately as an acceleration.
            pendingSpinAcceleration_ += glm::radians(torque);
            break;
        case ForceMode::VelocityChange:
            pendingSpinChange_ += glm::radians(torque);
            break;
    }
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    // Turns the vector into world axes first, so AddTorque's check and mode handling serve both
    // calls.
    AddTorque(GetTransform().Rotation() * torque, mode);
}

bool Rigidbody::IsSleeping() const {
    // A body that Bullet merely considers ready to sleep still counts as awake.
    return body_ != nullptr && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (body_ != nullptr) body_->activate(true);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(GetGameObject().GetEngine()).Add(*this);
}

void Rigidbody::OnDisable() {
    if (world_ != nullptr) world_->Remove(*this);
}

}  // namespace bw
