/*
 * Supplies the component types that the scene tests name in their JSON, along with their
 * registration. One behaviour has fields of many kinds and notes its lifecycle calls in the
 * journal; a base and derived pair, and a component that refers to the base, serve to test
 * references by type. The loader reaches the fields through the member pointers given at
 * registration, so a test must register before it parses.
 */
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/Color.hpp"
#include "engine/math/Color32.hpp"
#include "engine/object/Behaviour.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Journal.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/TemplateRef.hpp"

namespace bw::test {

// Lifecycle calls of the scene test types, as "objectName.Call ...".

// A behaviour with a field of every kind; Awake notes what it saw, so tests can tell that fields
// were set before it ran.
class Probe : public Behaviour {
public:
    // A field that the JSON does not mention keeps the value given here, which is why a probe
    // without a count notes count=0.
    bool flag = false;
    int count = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    glm::vec2 offset2{0};
    glm::vec3 offset{0};
    glm::vec4 extra{0};
    Color tint;
    Color32 tint32;
    std::vector<int> numbers;
    std::vector<glm::vec3> points;
    Ref<GameObject> target;
    Ref<Probe> peer;
    std::vector<Ref<GameObject>> targets;
    TemplateRef spawn;

    void Awake() override {
        std::string note = GetGameObject().Name() + ".Awake count=" + std::to_string(count);
        // Only references that are set are written, target before peer, so an empty one shows up
        // as a missing part of the note.
        if (target) note += " target=" + target->Name();
        if (peer) note += " peer=" + peer->GetGameObject().Name();
        Journal::Note(note);
    }
    void Start() override { Journal::Note(GetGameObject().Name() + ".Start"); }
    void OnDestroy() override { Journal::Note(GetGameObject().Name() + ".OnDestroy"); }
};

class Switch : public Behaviour {
public:
    bool on = false;
};

class Lever : public Switch {
public:
    float pull = 0;
};

class Door : public Behaviour {
public:
    // Declared with the base type, so it can refer to a Lever as well as to a plain Switch.
    Ref<Switch> opener;
    float openTime = 1;
};

inline void RegisterSceneTestTypes() {
    // Every fixture's SetUp calls this function. The static variable makes the lambda run once per
    // process, so the types are registered a single time; the returned true only gives the
    // variable a value.
    static const bool registered = [] {
        auto& registry = ComponentRegistry::Global();
        registry.Register<Probe>("TestProbe")
            .Field("flag", &Probe::flag)
            .Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("precise", &Probe::precise)
            .Field("label", &Probe::label)
            .Field("offset2", &Probe::offset2)
            .Field("offset", &Probe::offset)
            .Field("extra", &Probe::extra)
            .Field("tint", &Probe::tint)
            .Field("tint32", &Probe::tint32)
            .Field("numbers", &Probe::numbers)
            .Field("points", &Probe::points)
            .Field("target", &Probe::target)
            .Field("peer", &Probe::peer)
            .Field("targets", &Probe::targets)
            .Field("spawn", &Probe::spawn);
        registry.Register<Switch>("TestSwitch").Field("on", &Switch::on);
        // &Lever::on names a member of Switch: the builder takes members of base classes.
        registry.Register<Lever>("TestLever").Field("on", &Lever::on).Field("pull", &Lever::pull);
        registry.Register<Door>("TestDoor").Field("opener", &Door::opener).Field("openTime", &Door::openTime);
        return true;
    }();
    (void)registered;
}

}  // namespace bw::test
