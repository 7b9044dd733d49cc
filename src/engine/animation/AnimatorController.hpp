#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.hpp"

namespace bw {

// The contents of one animator file (content/animators/NAME.json, format in docs/animators.md):
// bool parameters, triggers, states with their clips, and transitions. Immutable once parsed; the
// animators that use it share it.
class AnimatorController {
public:
    static constexpr int kAnyState = -1;

    struct Parameter {
        std::string name;
        bool defaultValue = false;
    };
    struct State {
        std::string name;
        AnimationClip clip;
    };
    struct Condition {
        enum class Kind { Bool, Trigger };
        Kind kind = Kind::Bool;
        int index = 0;      // into parameters or triggers
        bool value = true;  // the bool's wanted value
    };
    struct Transition {
        int from = kAnyState;  // a state index or kAnyState
        int to = 0;
        std::vector<Condition> conditions;  // all must hold
        bool exitTime = false;              // also wait until the state's clip has played through
        bool HasTrigger() const;
    };

    // Checks everything and throws AnimationFileError naming `file` and the key that is wrong.
    static AnimatorController Parse(const nlohmann::ordered_json& root, std::string file);
    // Reads and parses a file; a missing file or bad JSON is an AnimationFileError too.
    static AnimatorController Read(const std::string& path);

    const std::string& File() const { return file_; }
    const std::vector<Parameter>& Parameters() const { return parameters_; }
    const std::vector<std::string>& Triggers() const { return triggers_; }
    const std::vector<State>& States() const { return states_; }
    const std::vector<Transition>& Transitions() const { return transitions_; }
    int DefaultState() const { return defaultState_; }

    // -1 when there is none of that name.
    int FindParameter(std::string_view name) const;
    int FindTrigger(std::string_view name) const;
    int FindState(std::string_view name) const;

private:
    std::string file_;
    std::vector<Parameter> parameters_;
    std::vector<std::string> triggers_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
};

}  // namespace bw
