/*
 * Gives behaviours short calls into the engine that owns their object: switching on and off,
 * delayed and immediate operations, and routines. Operations are looked up in the global
 * ComponentRegistry by the behaviour's own type, so that type has to be registered there first.
 */
#include "engine/object/Behaviour.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/time/Routine.hpp"

namespace bw {

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value again must not reach the engine; a real change may run Awake,
    // OnEnable or OnDisable before this returns.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    GetGameObject().GetEngine().OnBehaviourActivity(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && GetGameObject().ActiveInHierarchy();
}

void Behaviour::Invoke(std::string_view operation, double delay, OperationArg arg) {
    Engine& engine = GetGameObject().GetEngine();
    // The lookup happens now, so an unknown name throws at the caller and not when the delay ends.
    // A negative delay counts as 0.
    const Operation& op = ComponentRegistry::Global().RequireOperation(*this, operation);
    engine.Scheduler().Schedule(*this, op, std::move(arg),
                                engine.GetClock().GameTime() + std::max(0.0, delay));
}

void Behaviour::InvokeMember(const std::type_info& memberType, const void* member, double delay) {
    Engine& engine = GetGameObject().GetEngine();
    // The member pointer refers to a local of the calling template and is read only during this
    // lookup.
    const Operation& op = ComponentRegistry::Global().RequireOperation(*this, memberType, member);
    engine.Scheduler().Schedule(*this, op, {}, engine.GetClock().GameTime() + std::max(0.0, delay));
}

void Behaviour::CallOperation(std::string_view operation, const OperationArg& arg) {
    ComponentRegistry::Global().RequireOperation(*this, operation).call(*this, arg);
}

void Behaviour::StartRoutine(Routine routine) {
    GetGameObject().GetEngine().Routines().Start(*this, std::move(routine));
}

double Behaviour::Time() {
    // Being static, this has no object to ask and takes the clock of the current engine.
    return Engine::Current().GetClock().GameTime();
}
double Behaviour::DeltaTime() {
    return Engine::Current().GetClock().DeltaTime();
}

}  // namespace bw
