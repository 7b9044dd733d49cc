#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/object/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace bw::test {

// Writes every trigger call its object gets, as "Enter other" / "Stay other" / "Exit other".
class TriggerLog : public Behaviour {
public:
    std::vector<std::string> calls;

    void OnTriggerEnter(Collider& other) override {
        calls.push_back("Enter " + other.GetGameObject().Name());
    }
    void OnTriggerStay(Collider& other) override { calls.push_back("Stay " + other.GetGameObject().Name()); }
    void OnTriggerExit(Collider& other) override { calls.push_back("Exit " + other.GetGameObject().Name()); }

    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

// A real engine and physics world driven in 1/60 s frames.
class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    GameObject& Object(const std::string& name, const glm::vec3& position, int layer = 0) {
        GameObject& o = engine.CreateGameObject(name);
        o.GetTransform().SetPosition(position);
        o.SetLayer(layer);
        return o;
    }
    BoxCollider& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                     int layer = 0) {
        GameObject& o = Object(name, position, layer);
        o.SetTag(name);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }
    // A dynamic box resting on whatever is below it.
    Rigidbody& DynamicBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                          int layer = 0) {
        GameObject& o = Box(name, position, size, layer).GetGameObject();
        return o.AddComponent<Rigidbody>();
    }
    // A 1.8 m capsule standing with its feet at `feet`, rotation frozen, as a player is built.
    Rigidbody& Player(const glm::vec3& feet, int layer = 8) {
        GameObject& o = Object("Player", feet, layer);
        o.SetTag("Player");
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.radius = 0.35f;
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        auto& body = o.AddComponent<Rigidbody>();
        body.freezeRotation = true;
        return body;
    }
    BoxCollider& Floor() { return Box("Floor", {0, -0.5f, 0}, {60, 1, 60}); }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }

    Engine engine;
    PhysicsWorld& physics = PhysicsWorld::Of(engine);
};

}  // namespace bw::test
