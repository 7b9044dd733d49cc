#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/util/SlotPool.hpp"

namespace bw {

class Object;

// Process-wide slot table behind Ref<T>. Main thread only.
//
// The table is constant-initialized (it holds nothing until the first object registers), so it is
// ready before any object made during static initialization and needs no guard: Lookup, which every
// Ref runs each time it is read (tweens read their targets every frame), stays in line.
class ObjectRegistry {
public:
    using Handle = SlotPool<Object*, 10>::Handle;

    static Handle Register(Object* object);
    static void Unregister(std::uint32_t slot);
    static Object* Lookup(std::uint32_t slot, std::uint32_t generation) {
        Object* const* object = slots_.Find(slot, generation);
        return object ? *object : nullptr;
    }
    static std::size_t LiveCount();

private:
    static SlotPool<Object*, 10> slots_;
};

}  // namespace bw
