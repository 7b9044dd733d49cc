#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/object/Object.hpp"
#include "engine/object/Ref.hpp"
#include "engine/tween/Easing.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenHandle.hpp"

namespace bw {

class Clock;

// The values TweenManager::To moves.
template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> ||
    std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>;

// Owns every tween and sequence and advances them once per frame, after delayed calls and
// routines; their update and completion callbacks run inside Update.
//
// Timing is in game seconds and exact to the frame: a tween's clock starts at the game time it was
// made, its start values are read by the first Update after that, and it completes on the first
// Update whose game time reaches start + duration (within Clock::kEpsilon), leaving exactly its end
// value. Tweens made during Update (from callbacks) start at that Update's time and are first moved
// by the next one.
//
// Without a clock, a tween made between two Updates starts at the time of the next one; with the
// engine's clock it starts at the clock's game time, which differs only for tweens made after the
// tween step of a frame (LateUpdate, end of frame).
//
// Storage is pooled: finished tweens free their slot at the end of an Update and the slot is
// reused, so a steady set of running tweens costs no allocation per frame. What every step reads
// of a tween (its clock, ease, loops and target) is kept in a small record of its own; its driver
// sits in a store of drivers of its kind, and its callbacks, which few tweens have, elsewhere, so
// that a frame of many tweens reads little memory.
class TweenManager {
public:
    template <class T>
    using Getter = std::function<T()>;
    template <class T>
    using Setter = std::function<void(const T&)>;

    explicit TweenManager(const Clock* clock = nullptr);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every playing tween to `gameTime`. Calls from inside a tween callback are ignored.
    void Update(double gameTime);

    // Tweens of a value through its getter and setter: a float, a vector (also a colour, as four
    // floats) or a rotation (along the shorter arc); the getter's type is the value's. `target`,
    // when given, is the object the value belongs to: once it is destroyed the tween dies without
    // writing or calling back.
    template <class Get, class Set, class T = std::remove_cvref_t<std::invoke_result_t<Get&>>>
    requires TweenValue<T> Tween To(Get&& get, Set&& set, const std::type_identity_t<T>& end, double duration,
                                    Ref<Object> target = {}) {
        return ToValue<T>(Getter<T>(std::forward<Get>(get)), Setter<T>(std::forward<Set>(set)), end, duration,
                          target);
    }
    // Rotation to Euler angles in degrees, each axis the short way from the angles at the start.
    Tween RotateTo(Getter<glm::quat> get, Setter<glm::quat> set, const glm::vec3& endDegrees, double duration,
                   Ref<Object> target = {});
    // Rotation to face `point` from the position `eye` returns when the tween starts.
    Tween LookAt(Getter<glm::quat> get, Setter<glm::quat> set, Getter<glm::vec3> eye, const glm::vec3& point,
                 double duration, Ref<Object> target = {});
    // Movement to `end` in `hops` hops of `height` (see JumpTweenDriver).
    Tween Jump(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& end, float height, int hops,
               double duration, Ref<Object> target = {});

    Sequence CreateSequence(Ref<Object> target = {});

    // Kills every tween and sequence (see TweenHandle::Kill).
    void KillAll(bool complete = false);
    // Kills the tweens and sequences whose target is `target`; returns how many.
    int KillTweensOf(const Object& target, bool complete = false);

    // Tweens and sequences alive, not counting the children of sequences.
    std::size_t ActiveCount() const;
    // Slots allocated so far, used or free.
    std::size_t PoolSize() const;

private:
    friend class TweenHandle;
    template <class Self>
    friend class TweenSettings;
    friend class Sequence;

    struct Node;
    struct Storage;
    struct Root {
        std::uint32_t index;
        std::uint32_t generation;
    };
    enum class Placement : std::uint8_t { Append, Join, Insert };

    static constexpr std::uint32_t kNone = 0xffffffffu;

    template <class T>
    Tween ToValue(Getter<T> get, Setter<T> set, const T& end, double duration, Ref<Object> target);
    Node& At(std::uint32_t index) const;
    Node* Find(const TweenHandle& handle) const;
    std::uint32_t Allocate(std::uint8_t kind, std::uint32_t body, void* driver);
    template <class Driver>
    Tween Make(Driver&& driver, double duration, Ref<Object> target);
    void Retire(std::uint32_t index);
    void Release(std::uint32_t index);
    void Compact();
    bool Alive(const Root& root) const;
    bool TargetsAlive(const Node& node) const;

    template <std::uint8_t Kind>
    void AdvanceLeaf(Node& node, std::uint32_t index);
    template <std::uint8_t Kind>
    std::size_t AdvanceRun(std::size_t i, std::size_t count);
    void Advance(Node& node, std::uint32_t index);
    void Finish(std::uint32_t index);
    bool Goto(std::uint32_t index, double position, bool fire, const Root& root);
    bool GotoLeaf(Node& node, std::uint32_t index, double position, bool fire, const Root& root);
    void Start(Node& node);
    void RunOnUpdate(Node& node);
    bool GotoSequence(std::uint32_t index, double position, bool fire, const Root& root);
    bool MoveHead(std::uint32_t index, double to, bool fire, const Root& root);
    bool Complete(std::uint32_t index, bool fire, const Root& root);
    bool Invoke(std::function<void()>& slot, const Root& root);

    // Handle operations.
    bool IsActive(const TweenHandle& h) const { return Find(h) != nullptr; }
    bool IsPlaying(const TweenHandle& h) const;
    double DurationOf(const TweenHandle& h, bool includeLoops) const;
    double ElapsedOf(const TweenHandle& h, bool includeLoops) const;
    void Kill(const TweenHandle& h, bool complete);
    void SetEase(const TweenHandle& h, Ease ease);
    void SetLoops(const TweenHandle& h, int count, LoopType type);
    void SetOnUpdate(const TweenHandle& h, std::function<void()> callback);
    void SetOnComplete(const TweenHandle& h, std::function<void()> callback);
    void SetTarget(const TweenHandle& h, Ref<Object> target);
    void SetPaused(const TweenHandle& h, bool paused);
    void AddChild(const Sequence& s, Placement placement, double time, const Tween& child);
    void AddInterval(const Sequence& s, double seconds);
    void AddCallback(const Sequence& s, Placement placement, double time, std::function<void()> callback);

    // The nodes, their drivers (a store per kind), callbacks and timelines.
    std::unique_ptr<Storage> store_;
    const Clock* clock_;
    // Top-level tweens and sequences in creation order; dead entries go at the end of Update.
    std::vector<std::uint32_t> active_;
    bool dirty_ = false;
    bool updating_ = false;
    int callbackDepth_ = 0;
    double now_ = 0;
};

}  // namespace bw
