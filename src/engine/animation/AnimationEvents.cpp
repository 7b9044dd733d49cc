/*
 * Matches a clip's events by operation name to the behaviours of one object. Verify and Send share
 * the walk in ForEachOperation, so the check picks its candidates by the same rules as the
 * delivery. Verify calls no operation and logs what does not fit, while Send adapts the argument
 * and makes the calls without checking again.
 */
#include "engine/animation/AnimationEvents.hpp"

#include <variant>

#include "engine/log/DebugLog.hpp"
#include "engine/object/Behaviour.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"

namespace bw {

namespace {

const char* KindName(OperationArgKind kind) {
    switch (kind) {
        case OperationArgKind::None:
            return "no argument";
        case OperationArgKind::Bool:
            return "a bool";
        case OperationArgKind::Int:
            return "an int";
        case OperationArgKind::Float:
            return "a float";
        case OperationArgKind::String:
            return "a string";
    }
    return "?";
}

// The case numbers are positions in the OperationArg variant, so this switch must change with the
// order of its alternatives.
const char* ArgName(const OperationArg& arg) {
    switch (arg.index()) {
        case 1:
            return "a bool";
        case 2:
            return "an int";
        case 3:
            return "a float";
        case 4:
            return "a string";
        default:
            return "no argument";
    }
}

// No argument suits any operation (it gets its argument type's default); ints widen to floats.
bool Accepts(OperationArgKind kind, const OperationArg& arg) {
    if (std::holds_alternative<std::monostate>(arg)) return true;
    switch (kind) {
        case OperationArgKind::None:
            return false;
        case OperationArgKind::Bool:
            return std::holds_alternative<bool>(arg);
        case OperationArgKind::Int:
            return std::holds_alternative<int>(arg);
        case OperationArgKind::Float:
            // A whole number such as 2 is read from a file as an int, so a float operation has to
            // take it; Send does the conversion.
            return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
        case OperationArgKind::String:
            return std::holds_alternative<std::string>(arg);
    }
    return false;
}

template <class F>
void ForEachOperation(const GameObject& object, std::string_view name, F&& visit) {
    const ComponentRegistry& registry = ComponentRegistry::Global();
    const auto& components = object.Components();
    // Behaviours an operation adds join after this walk.
    const std::size_t count = components.size();
    // Goes by index because a called operation may add a component, and growth of the list could
    // invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(components[i].get());
        // An earlier call in the same walk may have asked for this behaviour's destruction; it
        // then gets no call.
        if (behaviour == nullptr || behaviour->IsDestroyRequested()) continue;
        const ComponentType* type = registry.TypeOf(*behaviour);
        if (type == nullptr) continue;
        if (const Operation* op = type->FindOperation(name)) visit(*behaviour, *type, *op);
    }
}

}  // namespace

int AnimationEvents::Verify(const GameObject& object, const AnimationClip& clip, std::string_view where) {
    int errors = 0;
    for (const AnimationEvent& event : clip.events) {
        bool found = false;
        ForEachOperation(
            object, event.operation, [&](Behaviour&, const ComponentType& type, const Operation& op) {
                // Set before the argument test, so that a wrong kind is not reported as a missing
                // operation too. Each behaviour that refuses the argument adds its own error: two
                // of them make 2 for one event.
                found = true;
                if (Accepts(op.argKind, event.argument)) return;
                ++errors;
                DebugLog::Error("{}: the event at {} s passes {} to \"{}\" of {}, which takes {}", where,
                                event.time, ArgName(event.argument), event.operation, type.name,
                                KindName(op.argKind));
            });
        if (!found) {
            ++errors;
            DebugLog::Error(
                "{}: the event at {} s calls \"{}\", but no behaviour on \"{}\" has that operation", where,
                event.time, event.operation, object.Name());
        }
    }
    return errors;
}

void AnimationEvents::Send(GameObject& object, const AnimationEvent& event) {
    ForEachOperation(
        object, event.operation, [&](Behaviour& behaviour, const ComponentType&, const Operation& op) {
            // An int 2 becomes 2.0f here, the counterpart of the widening in Accepts.
            if (op.argKind == OperationArgKind::Float && std::holds_alternative<int>(event.argument)) {
                op.call(behaviour, static_cast<float>(std::get<int>(event.argument)));
            } else if (op.argKind == OperationArgKind::None) {
                // Whatever the event carries is dropped, as the operation takes nothing.
                op.call(behaviour, OperationArg{});
            } else {
                op.call(behaviour, event.argument);
            }
        });
}

}  // namespace bw
