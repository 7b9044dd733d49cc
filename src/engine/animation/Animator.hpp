#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.hpp"
#include "engine/animation/ClipPlayback.hpp"
#include "engine/object/Behaviour.hpp"

namespace bw {

// Runs the state machine of an animator file on its object. Each Update the current state's clip
// advances by the frame's game delta and fires its events; then at most one transition is taken
// (transitions from any state first, then those from the current state, each in file order) and
// the new state starts from its beginning. Models are animated procedurally from CurrentState()
// and NormalizedTime().
//
// A transition from any state into the state that is already current is only taken when it has a
// trigger (which restarts the state once); bool conditions alone would restart it every frame.
// Triggers stay set until a transition uses them or ResetTrigger clears them.
class Animator : public Behaviour {
public:
    // Name of the animator file (content/animators/NAME.json), bound in Awake.
    std::string controller;

    void Awake() override;
    void Update() override;

    // Loads NAME and binds it (see Rebind). On failure the error is logged and the old controller stays.
    bool SetController(std::string_view name);
    // Binds a controller made in code (tests, tools).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    // Unknown names are logged as errors and change nothing; GetBool then answers false.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Jumps to a state now and plays it from its start (also when it is the current one).
    void Play(std::string_view state);
    // Back to the default state with every parameter at its default and no trigger set; also checks
    // again that the object's behaviours can take every event (e.g. after the model changed).
    void Rebind();

    // Empty when no controller is bound.
    const std::string& CurrentState() const;
    const std::string& CurrentClip() const;
    bool IsInState(std::string_view state) const;
    // Position in the current state's clip from 0 to 1 (loops wrap; a finished clip stays at 1).
    double NormalizedTime() const { return playback_.NormalizedTime(); }
    // Seconds since the current state was entered.
    double StateTime() const { return playback_.Time(); }

private:
    void Enter(int state);
    void TakeTransition();
    bool Holds(const AnimatorController::Transition& transition) const;
    // Logs an error when there is no controller or no such parameter; -1 then.
    int ParameterIndex(std::string_view name, const char* action) const;
    int TriggerIndex(std::string_view name, const char* action) const;
    std::string Describe() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<char> bools_;
    std::vector<char> triggers_;
    int state_ = -1;
    ClipPlayback playback_;
    // Changes whenever the state is (re)entered or the controller replaced, so that an event that
    // does either stops the events still due from the old pass.
    std::uint64_t generation_ = 0;
};

}  // namespace bw
