/*
 * Turns the lifecycle calls of a behaviour into lines of text that tests can compare in order.
 * Each override passes its own name to one helper, which puts the game object's name in front and
 * appends to the static Journal, so lines from different objects interleave in call order. The
 * journal is shared state, so a test clears it before the part it wants to check.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Journal.hpp"

namespace bw::test {

// A behaviour that writes every lifecycle call it gets, as "name.Call", into a shared journal.
class Recorder : public Behaviour {
public:
    static void Register() {
        // The static initialiser runs once per process, so each test's set-up can call this again
        // without registering the type twice.
        static bool done = [] {
            ComponentRegistry::Global()
                .Register<Recorder>("TestRecorder")
                .Operation("Ping", &Recorder::Ping)
                .Operation("Say", &Recorder::Say);
            return true;
        }();
        (void)done;
    }

    // Mutes just the three per-frame calls; Awake, Start and the rest are still written.
    bool logFrames = true;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        if (logFrames) Note("FixedUpdate");
    }
    void Update() override {
        if (logFrames) Note("Update");
    }
    void LateUpdate() override {
        if (logFrames) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() { Note("Ping"); }
    void Say(std::string word) { Note("Say " + word); }
    void Unlisted() { Note("Unlisted"); }  // not registered as an operation

    void Note(const std::string& what) { Journal::Note(GetGameObject().Name() + "." + what); }
};

}  // namespace bw::test
