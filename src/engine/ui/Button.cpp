/*
 * Runs a button's click: first the operations bound by name to other objects, then the onClick
 * event. Bindings are checked when the button awakes or when one is added, which logs mistakes and
 * converts arguments in place. A click looks up the target and operation afresh, so it follows
 * objects and components that have changed since the check.
 */
#include "engine/ui/Button.hpp"

#include <cmath>

#include "engine/log/DebugLog.hpp"
#include "engine/object/ComponentRegistry.hpp"

namespace bw {

namespace {

// Null means either that the behaviour's type is unknown to the registry or that it lacks the
// operation; callers treat both alike.
const Operation* FindOperation(const Behaviour& behaviour, std::string_view name) {
    const ComponentType* type = ComponentRegistry::Global().TypeOf(behaviour);
    return type != nullptr ? type->FindOperation(name) : nullptr;
}

// Converts `arg` to what an operation of `kind` takes; returns what is wrong, empty when fine.
std::string FitArgument(OperationArgKind kind, OperationArg& arg) {
    const bool none = std::holds_alternative<std::monostate>(arg);
    switch (kind) {
        case OperationArgKind::None:
            return none ? "" : "takes no argument";
        case OperationArgKind::Bool:
            return std::holds_alternative<bool>(arg) ? "" : "needs a true/false argument";
        case OperationArgKind::Int:
            if (std::holds_alternative<int>(arg)) return "";
            // Accepts 3.0 as 3 but refuses 2.5. NaN fails the floor comparison, and the bound
            // refuses infinity and keeps the cast within the range of a 32-bit int.
            if (const float* f = std::get_if<float>(&arg);
                f && std::floor(*f) == *f && std::fabs(*f) < 2.0e9f) {
                arg = static_cast<int>(*f);
                return "";
            }
            return "needs a whole-number argument";
        case OperationArgKind::Float:
            if (std::holds_alternative<float>(arg)) return "";
            // Integers beyond 2^24 in magnitude may be rounded here, since a float cannot hold
            // them all.
            if (const int* i = std::get_if<int>(&arg)) {
                arg = static_cast<float>(*i);
                return "";
            }
            return "needs a number argument";
        case OperationArgKind::String:
            return std::holds_alternative<std::string>(arg) ? "" : "needs a text argument";
    }
    return "";
}

}  // namespace

void Button::Awake() {
    for (std::size_t i = 0; i < onClickBindings.size(); ++i) CheckBinding(i);
}

void Button::AddBinding(Ref<GameObject> target, std::string operation, OperationArg argument) {
    onClickBindings.push_back({target, std::move(operation), std::move(argument)});
    CheckBinding(onClickBindings.size() - 1);
}

void Button::CheckBinding(std::size_t index) {
    ButtonBinding& binding = onClickBindings[index];
    const std::string& name = GetGameObject().Name();
    const GameObject* target = binding.target.Get();
    if (target == nullptr) {
        DebugLog::Error("Button \"{}\": on-click binding {} (operation \"{}\") has no target object", name,
                        index, binding.operation);
        return;
    }
    const Operation* op = nullptr;
    for (const auto& c : target->Components())
        if (const auto* b = dynamic_cast<const Behaviour*>(c.get()); b != nullptr && op == nullptr)
            op = FindOperation(*b, binding.operation);
    if (op == nullptr) {
        DebugLog::Error(
            "Button \"{}\": no behaviour on \"{}\" has the operation \"{}\" (on-click binding {})", name,
            target->Name(), binding.operation, index);
        return;
    }
    // Works on the stored binding, so a 3.0 given for an Int operation is already 3 when Click
    // passes it.
    const std::string problem = FitArgument(op->argKind, binding.argument);
    if (!problem.empty())
        DebugLog::Error("Button \"{}\": operation \"{}\" on \"{}\" {} (on-click binding {})", name,
                        binding.operation, target->Name(), problem, index);
}

void Button::Click() {
    if (!IsInteractable()) return;
    // By index, with a copy: an operation may add bindings to this very button.
    for (std::size_t i = 0; i < onClickBindings.size(); ++i) {
        // The size is read again on each pass, so a binding appended by an operation still runs
        // within this same click.
        const ButtonBinding binding = onClickBindings[i];
        GameObject* target = binding.target.Get();
        // Tested per binding, because an earlier operation may have asked for this target's
        // destruction.
        if (target == nullptr || target->IsDestroyRequested()) continue;
        for (std::size_t j = 0; j < target->Components().size(); ++j) {
            auto* b = dynamic_cast<Behaviour*>(target->Components()[j].get());
            if (b == nullptr || b->IsDestroyRequested()) continue;
            if (const Operation* op = FindOperation(*b, binding.operation)) op->call(*b, binding.argument);
        }
    }
    // Raised after the operations, so listeners see their effects, and also when there are no
    // bindings or all were skipped.
    onClick.Raise();
}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
    Click();
}

}  // namespace bw
