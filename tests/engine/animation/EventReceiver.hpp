/*
 * Provides a behaviour that animation events can call and that writes down what arrived and on
 * which frame. Register makes its operations known by name, after which an Animator on the same
 * object can call them with the argument from the controller. Each operation turns its call into
 * text and hands it to Add, which appends the engine's frame count, and FramesOf takes that text
 * apart again.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/Animator.hpp"
#include "engine/object/Behaviour.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"

namespace bw::test {

// Takes animation events and notes each as "Operation(argument)@frame".
class EventReceiver : public Behaviour {
public:
    // The static local is set once per process, so each test's SetUp can call this without
    // registering the component twice.
    static void Register() {
        static bool done = [] {
            ComponentRegistry::Global()
                .Register<EventReceiver>("AnimationTestReceiver")
                .Operation("Hit", &EventReceiver::Hit)
                .Operation("Note", &EventReceiver::Note)
                .Operation("Count", &EventReceiver::Count)
                .Operation("Scale", &EventReceiver::Scale)
                .Operation("Interrupt", &EventReceiver::Interrupt);
            return true;
        }();
        (void)done;
    }

    std::vector<std::string> calls;

    void Hit() { Add("Hit"); }
    void Note(const std::string& text) { Add("Note(" + text + ")"); }
    void Count(int n) { Add("Count(" + std::to_string(n) + ")"); }
    // std::to_string gives six decimals, so 0.5 becomes "0.500000" and is cut to "0.50".
    void Scale(float f) { Add("Scale(" + std::to_string(f).substr(0, 4) + ")"); }
    // Jumps the object's animator to another state from inside an event.
    void Interrupt(const std::string& state) {
        // Noted before the jump, so the record holds even if Play leads to further events. The
        // object must carry an Animator, as the pointer is used unchecked.
        Add("Interrupt(" + state + ")");
        GetComponent<Animator>()->Play(state);
    }

    // Frame numbers at which `call` arrived.
    std::vector<std::int64_t> FramesOf(const std::string& call) const {
        std::vector<std::int64_t> frames;
        for (const std::string& c : calls) {
            // Searching from the end keeps an '@' inside an argument intact. The whole text must
            // match, so a call with an argument is found as "Note(first)", not as "Note".
            const auto at = c.rfind('@');
            if (c.substr(0, at) == call) frames.push_back(std::stoll(c.substr(at + 1)));
        }
        return frames;
    }

private:
    void Add(const std::string& what) {
        calls.push_back(what + "@" + std::to_string(GetGameObject().GetEngine().GetClock().FrameCount()));
    }
};

}  // namespace bw::test
