/*
 * Turns an animator file into an AnimatorController or throws AnimationFileError, so a half-built
 * one is never returned. Read fetches the text and the JSON, then Parse checks the tree with a
 * Reader, which puts the file name and key path into its messages. Names are resolved to list
 * positions on the way, so parameters, triggers and states are read before the transitions that
 * refer to them. Animator uses the same positions for its values at run time, so the order of
 * these lists must not change after parsing.
 */
#include "engine/animation/AnimatorController.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/animation/AnimationFileError.hpp"
#include "engine/scene/FieldCodec.hpp"
#include "engine/util/StrictJson.hpp"
#include "engine/util/TextFile.hpp"

namespace bw {

namespace {

using Json = nlohmann::ordered_json;

// Walks one file, keeping the key path of the value being read for messages such as
// "guard.json: states[2].events[0].time: expected a number, got a string".
class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    // An empty path stands for the root and is left out: Fail("states", "missing") gives
    // "guard.json: states: missing". Never returning is what lets Required dereference its pointer
    // and ReadArgument end without a return.
    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw AnimationFileError(file_ + ": " + (path.empty() ? "" : path + ": ") + problem);
    }

    // Refuses keys outside the list, so a misspelt optional key is reported instead of being
    // ignored. For "lop" in the third state the message ends in "states[2].lop: unknown key (known
    // keys: name, clip, length, loop, events)".
    void ExpectObject(const Json& value, const std::string& path,
                      std::initializer_list<std::string_view> keys) const {
        if (!value.is_object()) Fail(path, "expected an object, got " + JsonKind(value));
        for (const auto& [key, unused] : value.items()) {
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
            std::string known;
            for (std::string_view k : keys) known += (known.empty() ? "" : ", ") + std::string(k);
            Fail(Join(path, key), "unknown key (known keys: " + known + ")");
        }
    }
    // A null pointer means the key is absent. A key given as JSON null is present, so it goes on
    // to the caller's type check and fails there.
    const Json* Optional(const Json& object, const std::string& key) const {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    const Json& Required(const Json& object, const std::string& path, const std::string& key) const {
        const Json* value = Optional(object, key);
        if (value == nullptr) Fail(Join(path, key), "missing");
        return *value;
    }
    std::string String(const Json& value, const std::string& path) const {
        if (!value.is_string()) Fail(path, "expected a string, got " + JsonKind(value));
        std::string text = value.get<std::string>();
        if (text.empty()) Fail(path, "must not be empty");
        return text;
    }
    bool Bool(const Json& value, const std::string& path) const {
        if (!value.is_boolean()) Fail(path, "expected true or false, got " + JsonKind(value));
        return value.get<bool>();
    }
    double Number(const Json& value, const std::string& path) const {
        if (!value.is_number()) Fail(path, "expected a number, got " + JsonKind(value));
        const double number = value.get<double>();
        // NaN would pass the range tests in ReadClip, since its comparisons there are all false.
        if (!std::isfinite(number)) Fail(path, "expected a finite number");
        return number;
    }
    const Json& Array(const Json& value, const std::string& path) const {
        if (!value.is_array()) Fail(path, "expected an array, got " + JsonKind(value));
        return value;
    }

    // Joins "states[2]" and "clip" to "states[2].clip"; at the root the key stands alone, without
    // a dot.
    static std::string Join(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }
    static std::string Index(const std::string& path, std::size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

private:
    const std::string& file_;
};

// The order of the tests decides the type: is_number is also true for integers, so those are taken
// first. An argument of 2 becomes an int and 2.0 a float. JSON null is refused; an event without
// an argument leaves the key out.
OperationArg ReadArgument(const Reader& in, const Json& value, const std::string& path) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) return static_cast<int>(value.get<long long>());
    if (value.is_number()) return static_cast<float>(in.Number(value, path));
    if (value.is_string()) return value.get<std::string>();
    in.Fail(path, "expected a bool, a number or a string, got " + JsonKind(value));
}

AnimationClip ReadClip(const Reader& in, const Json& state, const std::string& path,
                       const std::string& stateName) {
    AnimationClip clip;
    const Json* clipName = in.Optional(state, "clip");
    clip.name = clipName ? in.String(*clipName, Reader::Join(path, "clip")) : stateName;
    clip.length = in.Number(in.Required(state, path, "length"), Reader::Join(path, "length"));
    if (clip.length <= 0) in.Fail(Reader::Join(path, "length"), "must be more than 0 seconds");
    if (const Json* loop = in.Optional(state, "loop")) clip.loop = in.Bool(*loop, Reader::Join(path, "loop"));
    if (const Json* events = in.Optional(state, "events")) {
        const std::string eventsPath = Reader::Join(path, "events");
        in.Array(*events, eventsPath);
        for (std::size_t i = 0; i < events->size(); ++i) {
            const Json& e = (*events)[i];
            const std::string at = Reader::Index(eventsPath, i);
            in.ExpectObject(e, at, {"time", "operation", "argument"});
            AnimationEvent event;
            event.time = in.Number(in.Required(e, at, "time"), Reader::Join(at, "time"));
            // Both ends are allowed: in a clip of 1.5 s an event at 0 or 1.5 passes and one at 1.6
            // fails.
            if (event.time < 0 || event.time > clip.length)
                in.Fail(Reader::Join(at, "time"),
                        "must lie within the clip (0 to " + std::to_string(clip.length) + " s)");
            event.operation = in.String(in.Required(e, at, "operation"), Reader::Join(at, "operation"));
            if (const Json* arg = in.Optional(e, "argument"))
                event.argument = ReadArgument(in, *arg, Reader::Join(at, "argument"));
            clip.events.push_back(std::move(event));
        }
        // AnimationClip wants its events sorted by time, while a file may list them in another
        // order. The stable sort keeps file order among equal times: A at 0.5, B at 0.2 and C at
        // 0.5 become B, A, C.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

}  // namespace

bool AnimatorController::Transition::HasTrigger() const {
    return std::any_of(conditions.begin(), conditions.end(),
                       [](const Condition& c) { return c.kind == Condition::Kind::Trigger; });
}

AnimatorController AnimatorController::Parse(const nlohmann::ordered_json& root, std::string file) {
    AnimatorController out;
    // The name is moved into out before the Reader is made, because Reader keeps a reference to
    // the string and needs it to stay put while parsing.
    out.file_ = std::move(file);
    const Reader in(out.file_);
    in.ExpectObject(root, "", {"parameters", "triggers", "defaultState", "states", "transitions"});

    if (const Json* parameters = in.Optional(root, "parameters")) {
        // ExpectObject does not fit here, as the keys are names chosen by the file.
        if (!parameters->is_object())
            in.Fail("parameters", "expected an object of name: default, got " + JsonKind(*parameters));
        for (const auto& [name, value] : parameters->items()) {
            if (name.empty()) in.Fail("parameters", "a parameter name must not be empty");
            // The position in this list is the index that conditions store and that Animator uses
            // for bools_.
            out.parameters_.push_back({name, in.Bool(value, "parameters." + name)});
        }
    }
    if (const Json* triggers = in.Optional(root, "triggers")) {
        in.Array(*triggers, "triggers");
        for (std::size_t i = 0; i < triggers->size(); ++i) {
            const std::string at = Reader::Index("triggers", i);
            std::string name = in.String((*triggers)[i], at);
            // At this point out holds just the triggers before this one, so a hit is a real
            // duplicate. The parameters are complete by now, so the next test finds a clash
            // whichever of the two keys comes first in the file.
            if (out.FindTrigger(name) >= 0) in.Fail(at, "trigger \"" + name + "\" is listed twice");
            if (out.FindParameter(name) >= 0) in.Fail(at, "\"" + name + "\" is already a bool parameter");
            out.triggers_.push_back(std::move(name));
        }
    }

    const Json& states = in.Array(in.Required(root, "", "states"), "states");
    if (states.empty()) in.Fail("states", "an animator needs at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string at = Reader::Index("states", i);
        in.ExpectObject(states[i], at, {"name", "clip", "length", "loop", "events"});
        State state;
        state.name = in.String(in.Required(states[i], at, "name"), Reader::Join(at, "name"));
        // FindState returns the first match, so a second state of the same name could not be
        // reached by name.
        if (out.FindState(state.name) >= 0)
            in.Fail(Reader::Join(at, "name"), "state \"" + state.name + "\" is listed twice");
        state.clip = ReadClip(in, states[i], at, state.name);
        out.states_.push_back(std::move(state));
    }

    if (const Json* initial = in.Optional(root, "defaultState")) {
        const std::string name = in.String(*initial, "defaultState");
        out.defaultState_ = out.FindState(name);
        if (out.defaultState_ < 0) in.Fail("defaultState", "no state is called \"" + name + "\"");
    }

    if (const Json* transitions = in.Optional(root, "transitions")) {
        in.Array(*transitions, "transitions");
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            const Json& t = (*transitions)[i];
            const std::string at = Reader::Index("transitions", i);
            in.ExpectObject(t, at, {"from", "to", "conditions", "exitTime"});
            Transition transition;
            const std::string from = in.String(in.Required(t, at, "from"), Reader::Join(at, "from"));
            if (from != "*") {
                transition.from = out.FindState(from);
                if (transition.from < 0)
                    in.Fail(Reader::Join(at, "from"),
                            "no state is called \"" + from + "\" (\"*\" means any state)");
            }
            const std::string to = in.String(in.Required(t, at, "to"), Reader::Join(at, "to"));
            // All states are known here, so a transition can lead to a state listed later or back
            // to its own.
            transition.to = out.FindState(to);
            if (transition.to < 0) in.Fail(Reader::Join(at, "to"), "no state is called \"" + to + "\"");
            if (const Json* exitTime = in.Optional(t, "exitTime"))
                transition.exitTime = in.Bool(*exitTime, Reader::Join(at, "exitTime"));
            if (transition.exitTime && transition.from == kAnyState)
                in.Fail(Reader::Join(at, "exitTime"), "a transition from any state has no clip to wait for");
            if (const Json* conditions = in.Optional(t, "conditions")) {
                const std::string conditionsPath = Reader::Join(at, "conditions");
                in.Array(*conditions, conditionsPath);
                for (std::size_t j = 0; j < conditions->size(); ++j) {
                    const Json& c = (*conditions)[j];
                    const std::string cat = Reader::Index(conditionsPath, j);
                    in.ExpectObject(c, cat, {"bool", "equals", "trigger"});
                    Condition condition;
                    const Json* boolName = in.Optional(c, "bool");
                    const Json* triggerName = in.Optional(c, "trigger");
                    // True when both are missing or both are given: {"equals": true} fails, and so
                    // does a condition with "bool" and "trigger" together.
                    if ((boolName == nullptr) == (triggerName == nullptr))
                        in.Fail(cat, "a condition names either a \"bool\" or a \"trigger\"");
                    if (boolName != nullptr) {
                        const std::string name = in.String(*boolName, Reader::Join(cat, "bool"));
                        condition.index = out.FindParameter(name);
                        if (condition.index < 0)
                            in.Fail(Reader::Join(cat, "bool"),
                                    "no bool parameter is called \"" + name + "\"");
                        if (const Json* equals = in.Optional(c, "equals"))
                            condition.value = in.Bool(*equals, Reader::Join(cat, "equals"));
                    } else {
                        if (in.Optional(c, "equals") != nullptr)
                            in.Fail(Reader::Join(cat, "equals"), "only bool conditions compare a value");
                        const std::string name = in.String(*triggerName, Reader::Join(cat, "trigger"));
                        condition.kind = Condition::Kind::Trigger;
                        // An index into the triggers, not the parameters; the kind set above tells
                        // Animator which of its two lists to look in.
                        condition.index = out.FindTrigger(name);
                        if (condition.index < 0)
                            in.Fail(Reader::Join(cat, "trigger"), "no trigger is called \"" + name + "\"");
                    }
                    transition.conditions.push_back(condition);
                }
            }
            // With nothing to test, Animator::Holds would return true whenever it was asked.
            if (transition.conditions.empty() && !transition.exitTime)
                in.Fail(at, "a transition needs conditions or \"exitTime\": true, or it would fire at once");
            out.transitions_.push_back(std::move(transition));
        }
    }
    return out;
}

AnimatorController AnimatorController::Read(const std::string& path) {
    std::string text;
    try {
        text = TextFile::Read(path);
    } catch (const TextFile::Error& e) {
        // Rewrapped because the SetController methods catch AnimationFileError alone; another type
        // would pass through them.
        throw AnimationFileError(e.what());
    }
    Json root;
    try {
        root = StrictJson::Parse(text);
    } catch (const StrictJson::Error& e) {
        throw AnimationFileError(path + ": not valid JSON (" + e.what() + ")");
    }
    return Parse(root, path);
}

// The three lookups compare names exactly, case included, and return the first match or -1. The
// search is linear and repeated for each call by name, so its cost grows with the list.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindTrigger(std::string_view name) const {
    for (std::size_t i = 0; i < triggers_.size(); ++i)
        if (triggers_[i] == name) return static_cast<int>(i);
    return -1;
}

// Parse calls this while states_ is still growing; it then sees the states read so far.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace bw
