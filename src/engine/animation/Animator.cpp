/*
 * Drives an AnimatorController: the controller is shared, read-only data, while the current state,
 * the parameter values and the set triggers live here, addressed by the controller's own indices.
 * Update advances the clip, sends its events and then looks for a transition; Enter is the single
 * place where a state begins. Parameters may be changed between updates or from an event, and the
 * change counts at the next look for a transition.
 */
#include "engine/animation/Animator.hpp"

#include <fmt/format.h>

#include "engine/animation/AnimationEvents.hpp"
#include "engine/animation/AnimationFileError.hpp"
#include "engine/animation/AnimationFiles.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"

namespace bw {

namespace {
// CurrentState and CurrentClip return references, so the answer without a state needs a string
// that outlives the call.
const std::string kNoName;
}

void Animator::Awake() {
    if (!controller.empty()) SetController(controller);
}

void Animator::Update() {
    if (controller_ == nullptr || state_ < 0) return;
    // Held here: an event may replace the controller while its clip is being walked.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    // Enter and Rebind raise generation_. If an event leads to either, or disables this behaviour,
    // the callback returns false to end the walk over the old clip's events.
    const std::uint64_t generation = generation_;
    const double dt = GetGameObject().GetEngine().GetClock().DeltaTime();
    const bool sameState = playback_.Advance(dt, [&](const AnimationEvent& event) {
        AnimationEvents::Send(GetGameObject(), event);
        return generation_ == generation && IsActiveAndEnabled();
    });
    // If the pass was cut short, the transitions wait for the next Update, so a state entered by
    // an event is not left again by this call.
    if (sameState) TakeTransition();
}

bool Animator::SetController(std::string_view name) {
    try {
        std::shared_ptr<const AnimatorController> loaded = AnimationFiles::Load(name);
        controller = std::string(name);
        SetController(std::move(loaded));
        return true;
    } catch (const AnimationFileError& e) {
        DebugLog::Error("Animator on \"{}\": {}", GetGameObject().Name(), e.what());
        return false;
    }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> replacement) {
    controller_ = std::move(replacement);
    Rebind();
}

void Animator::Rebind() {
    // Raised here too because the branch without a controller does not reach Enter.
    ++generation_;
    if (controller_ == nullptr) {
        state_ = -1;
        playback_.Clear();
        bools_.clear();
        triggers_.clear();
        return;
    }
    const std::vector<AnimatorController::Parameter>& parameters = controller_->Parameters();
    bools_.resize(parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) bools_[i] = parameters[i].defaultValue;
    triggers_.assign(controller_->Triggers().size(), 0);
    const std::string where = Describe();
    for (const AnimatorController::State& state : controller_->States())
        AnimationEvents::Verify(GetGameObject(), state.clip, where + ", state \"" + state.name + "\"");
    Enter(controller_->DefaultState());
}

// The index must be valid for States(), as it is not checked here. playback_ points into the
// controller, so controller_ has to stay bound while the state runs.
void Animator::Enter(int state) {
    ++generation_;
    state_ = state;
    playback_.Start(controller_->States()[static_cast<std::size_t>(state)].clip);
}

void Animator::TakeTransition() {
    const std::vector<AnimatorController::Transition>& transitions = controller_->Transitions();
    for (const bool fromAny : {true, false}) {
        for (const AnimatorController::Transition& t : transitions) {
            // Each pass looks at one sort of transition: one from any state that is listed last
            // still wins over one from the current state that is listed first.
            if ((t.from == AnimatorController::kAnyState) != fromAny) continue;
            if (!fromAny && t.from != state_) continue;
            if (fromAny && t.to == state_ && !t.HasTrigger()) continue;
            if (!Holds(t)) continue;
            // Spends just the triggers this transition names, and not before all its conditions
            // hold; a trigger of a refused transition stays set.
            for (const AnimatorController::Condition& c : t.conditions)
                if (c.kind == AnimatorController::Condition::Kind::Trigger)
                    triggers_[static_cast<std::size_t>(c.index)] = 0;
            Enter(t.to);
            return;
        }
    }
}

// All conditions must hold together. A transition with exitTime and no conditions holds as soon as
// the clip has ended.
bool Animator::Holds(const AnimatorController::Transition& t) const {
    if (t.exitTime && !playback_.Ended()) return false;
    for (const AnimatorController::Condition& c : t.conditions) {
        const auto index = static_cast<std::size_t>(c.index);
        if (c.kind == AnimatorController::Condition::Kind::Trigger) {
            if (!triggers_[index]) return false;
        } else if (static_cast<bool>(bools_[index]) != c.value) {
            return false;
        }
    }
    return true;
}

// The action completes the message, as in "cannot set bool". The second lookup, among the
// triggers, lets the message tell a mixed-up kind from an unknown name.
int Animator::ParameterIndex(std::string_view name, const char* action) const {
    if (controller_ == nullptr) {
        DebugLog::Error("{}: cannot {} \"{}\" without a controller; set one first", Describe(), action, name);
        return -1;
    }
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        const bool isTrigger = controller_->FindTrigger(name) >= 0;
        DebugLog::Error("{}: cannot {} \"{}\": {}", Describe(), action, name,
                        isTrigger ? "it is a trigger; use SetTrigger / ResetTrigger"
                                  : "the controller has no bool parameter of that name");
    }
    return index;
}

int Animator::TriggerIndex(std::string_view name, const char* action) const {
    if (controller_ == nullptr) {
        DebugLog::Error("{}: cannot {} \"{}\" without a controller; set one first", Describe(), action, name);
        return -1;
    }
    const int index = controller_->FindTrigger(name);
    if (index < 0) {
        const bool isBool = controller_->FindParameter(name) >= 0;
        DebugLog::Error(
            "{}: cannot {} \"{}\": {}", Describe(), action, name,
            isBool ? "it is a bool parameter; use SetBool" : "the controller has no trigger of that name");
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = ParameterIndex(name, "set bool"); i >= 0) bools_[static_cast<std::size_t>(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(name, "get bool");
    return i >= 0 && bools_[static_cast<std::size_t>(i)];
}

void Animator::SetTrigger(std::string_view name) {
    // A flag, not a count: two calls before a transition uses the trigger still cause one
    // transition.
    if (const int i = TriggerIndex(name, "set trigger"); i >= 0) triggers_[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = TriggerIndex(name, "reset trigger"); i >= 0) triggers_[static_cast<std::size_t>(i)] = 0;
}

void Animator::Play(std::string_view state) {
    if (controller_ == nullptr) {
        DebugLog::Error("{}: cannot play \"{}\" without a controller; set one first", Describe(), state);
        return;
    }
    const int index = controller_->FindState(state);
    if (index < 0) {
        DebugLog::Error("{}: cannot play \"{}\": the controller has no state of that name", Describe(),
                        state);
        return;
    }
    // Parameters and triggers are kept, so a trigger already set can still move the animator on at
    // the next Update.
    Enter(index);
}

const std::string& Animator::CurrentState() const {
    // state_ is 0 or more just while a controller is bound, which makes the dereference valid.
    return state_ < 0 ? kNoName : controller_->States()[static_cast<std::size_t>(state_)].name;
}

const std::string& Animator::CurrentClip() const {
    return state_ < 0 ? kNoName : controller_->States()[static_cast<std::size_t>(state_)].clip.name;
}

bool Animator::IsInState(std::string_view state) const {
    // The index test keeps an empty name from matching when no state is current.
    return state_ >= 0 && CurrentState() == state;
}

std::string Animator::Describe() const {
    std::string text = fmt::format("Animator on \"{}\"", GetGameObject().Name());
    if (controller_ != nullptr) text += fmt::format(" ({})", controller_->File());
    return text;
}

}  // namespace bw
