#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace bw {

class Collider;
class GameObject;

// One ray hit. The pointers are valid during the frame of the query; keep a Ref to hold on longer.
struct RaycastHit {
    float distance = 0.0f;   // from the ray origin, in metres
    glm::vec3 point{0.0f};   // world space
    glm::vec3 normal{0.0f};  // world space, unit length, facing the ray
    Collider* collider = nullptr;
    GameObject* object = nullptr;

    // The hit object's tag (empty when there is no object).
    const std::string& Tag() const;
};

}  // namespace bw
