#pragma once

namespace bw {

// How Rigidbody::AddForce / AddTorque read their vector. Every mode takes effect in the next physics
// step; Force and Acceleration act during that one step only.
enum class ForceMode {
    Force,           // newtons (newton metres for torque), scaled by the step length
    Acceleration,    // like Force, ignoring mass
    Impulse,         // newton seconds: an instant change of momentum
    VelocityChange,  // an instant change of velocity, ignoring mass
};

}  // namespace bw
