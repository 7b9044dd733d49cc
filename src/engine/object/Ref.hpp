#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/object/Object.hpp"
#include "engine/object/ObjectRegistry.hpp"
#include "engine/object/RefFailure.hpp"
#include "engine/util/TypeName.hpp"

namespace bw {

// Weak handle to a game object or component: a slot plus a generation. It reads as null once its
// target is destroyed, also after the slot has been reused by another object.
//
// `->` and `*` are for targets that must exist: on a dead or empty handle they stop the program with
// a message naming the type (in builds with assertions). Code for which a missing target is a normal
// case asks Get() and tests it: `if (T* t = ref.Get())`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT(google-explicit-constructor): a Ref stands in for a pointer
        if (target != nullptr) {
            const Object* o = target;
            slot_ = o->Slot();
            generation_ = o->Generation();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    [[gnu::always_inline]] T* Get() const {
        if (slot_ == kNone) return nullptr;
        Object* o = ObjectRegistry::Lookup(slot_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Alive(); }
    T& operator*() const { return *Alive(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Same target (or both null-at-creation), regardless of whether it is still alive.
    bool operator==(const Ref& other) const {
        return slot_ == other.slot_ && generation_ == other.generation_;
    }
    bool SameAs(const T* p) const {
        return p ? (slot_ == p->Slot() && generation_ == p->Generation()) : slot_ == kNone;
    }

    void Reset() {
        slot_ = kNone;
        generation_ = 0;
    }

private:
    T* Alive() const {
        T* target = Get();
#ifndef NDEBUG
        if (target == nullptr) FailDeadRef(TypeName<T>(), slot_ == kNone);
#endif
        return target;
    }

    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t slot_ = kNone;
    std::uint32_t generation_ = 0;
};

}  // namespace bw
