#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/object/Component.hpp"
#include "engine/object/OperationArg.hpp"

namespace bw {

class Collider;
class Routine;
class Engine;

// A component with a lifecycle and per-frame calls:
// constructor → scene fields → Awake → OnEnable → Start (before the first Update) →
// FixedUpdate / Update / LateUpdate while active and enabled → OnDisable → OnDestroy.
class Behaviour : public Component {
public:
    ~Behaviour() override = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return awoken_; }
    bool IsStarted() const { return started_; }

    // Schedules this behaviour's own registered operation after `delay` game seconds. The call runs
    // even while the object is inactive and is only dropped when the behaviour is destroyed.
    void Invoke(std::string_view operation, double delay, OperationArg arg = {});
    // The same for a registered member function, so that the compiler checks the name:
    //   Invoke(&Door::Close, 2.0);
    template <class B>
    void Invoke(void (B::*operation)(), double delay) {
        static_assert(std::is_base_of_v<Behaviour, B>);
        InvokeMember(typeid(operation), &operation, delay);
    }
    // Calls a registered operation now. An unknown name is a programming error.
    void CallOperation(std::string_view operation, const OperationArg& arg = {});
    // Starts a routine owned by this behaviour; it runs until it ends or the behaviour is destroyed.
    void StartRoutine(Routine routine);

    // Game time and frame delta, for brevity in game code.
    static double Time();
    static double DeltaTime();

protected:
    Behaviour() = default;

private:
    void InvokeMember(const std::type_info& memberType, const void* member, double delay);

    friend class Engine;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued_ = false;
    bool constructing_ = false;  // created in a construction batch that has not ended yet
    bool retired_ = false;       // OnDisable / OnDestroy done, waiting to be freed
    std::size_t listIndex_ = 0;
};

}  // namespace bw
