#pragma once

namespace bw {

class Scene;

// A subsystem that takes part in the frame (input, physics, navigation, audio, the renderer).
// Hooks run in the order the systems were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Frame step 2: sample input.
    virtual void EarlyUpdate() {}
    // Frame step 3, after FixedUpdate of every behaviour: step the simulation, dispatch contacts.
    virtual void FixedStep(double /*dt*/) {}
    // Frame step 8.
    virtual void Render() {}
    // A new scene has been built and awakened (its Starts are still to come).
    virtual void SceneLoaded(Scene& /*scene*/) {}
    // The active scene is about to be destroyed.
    virtual void SceneUnloading(Scene& /*scene*/) {}
};

}  // namespace bw
