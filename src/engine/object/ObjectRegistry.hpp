#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/util/SlotPool.hpp"

namespace bw {

class Object;

// Process-wide slot table behind Ref<T>. Main thread only.
class ObjectRegistry {
public:
    using Handle = SlotPool<Object*, 10>::Handle;

    static Handle Register(Object* object);
    static void Unregister(std::uint32_t slot);
    static Object* Lookup(std::uint32_t slot, std::uint32_t generation);
    static std::size_t LiveCount();

private:
    static SlotPool<Object*, 10>& Slots();
};

}  // namespace bw
