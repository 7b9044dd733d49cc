#pragma once

#include <cmath>
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavMeshSystem.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"

namespace bw::test {

// A level built from box colliders in code, with its navigation mesh, run in 1/60 s frames.
class NavLevel {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    Engine engine;

    GameObject& Box(const std::string& name, const glm::vec3& center, const glm::vec3& size) {
        GameObject& object = engine.CreateGameObject(name);
        object.GetTransform().SetPosition(center);
        object.AddComponent<BoxCollider>().size = size;
        return object;
    }
    // A 20 x 20 m floor (or the size given) whose top is at y = 0.
    GameObject& Floor(float width = 20, float depth = 20) {
        return Box("Floor", {0, -0.1f, 0}, {width, 0.2f, depth});
    }
    // A 2 m high wall over the floor rectangle [x0, x1] x [z0, z1].
    GameObject& Wall(float x0, float x1, float z0, float z1) {
        return Box("Wall", {(x0 + x1) / 2, 1, (z0 + z1) / 2}, {x1 - x0, 2, z1 - z0});
    }
    NavMeshAgent& Agent(const glm::vec3& position) {
        GameObject& object = engine.CreateGameObject("Agent");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<NavMeshAgent>();
    }
    NavMeshSystem& Nav() { return NavMeshSystem::Of(engine); }
    void Build() { Nav().Build(); }

    void Frame() { engine.Tick(kFrame); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Runs frames until `done` holds after one (calling `each` after every frame); returns the number
    // of frames run, or -1 once `limit` frames have passed.
    int RunUntil(const std::function<bool()>& done, int limit, const std::function<void()>& each = {}) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (each) each();
            if (done()) return i;
        }
        return -1;
    }

    static glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }
    static glm::vec3 PositionOf(const Component& c) { return c.GetTransform().Position(); }
    // Horizontal distance from `p` to the rectangle [x0, x1] x [z0, z1] (0 inside it).
    static float DistanceToRect(const glm::vec3& p, float x0, float x1, float z0, float z1) {
        const float dx = p.x < x0 ? x0 - p.x : (p.x > x1 ? p.x - x1 : 0.0f);
        const float dz = p.z < z0 ? z0 - p.z : (p.z > z1 ? p.z - z1 : 0.0f);
        return std::sqrt(dx * dx + dz * dz);
    }
};

}  // namespace bw::test
