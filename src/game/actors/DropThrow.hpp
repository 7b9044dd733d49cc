#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/TemplateRef.hpp"

namespace bw {

class GameObject;
class Rigidbody;

// The throw shared by the drop objects (medkit, drop box): a random landing point on the floor
// around where the object appears, reached in a set time under gravity, then a dead stop with a
// puff of dust where it lands.
class DropThrow {
public:
    DropThrow() = delete;

    static constexpr float kRestY = 0.01f;

    // Picks the landing point within `radius` (a square) on the floor and launches `body` at it so
    // that it arrives after `time` seconds. Returns the landing point.
    static glm::vec3 Launch(GameObject& object, Rigidbody* body, float radius, float time);
    // Puts the object down at its current x and z, stops and grounds the body, and leaves the dust.
    static void Land(GameObject& object, Rigidbody* body, const TemplateRef& dust);
};

}  // namespace bw
