#include "engine/object/ObjectRegistry.hpp"

namespace bw {

SlotPool<Object*, 10>& ObjectRegistry::Slots() {
    static SlotPool<Object*, 10> slots;
    return slots;
}

ObjectRegistry::Handle ObjectRegistry::Register(Object* object) {
    auto& slots = Slots();
    const Handle handle = slots.Acquire();
    slots[handle.slot] = object;
    return handle;
}

void ObjectRegistry::Unregister(std::uint32_t slot) {
    Slots().Release(slot);
}

Object* ObjectRegistry::Lookup(std::uint32_t slot, std::uint32_t generation) {
    Object* const* object = Slots().Find(slot, generation);
    return object ? *object : nullptr;
}

std::size_t ObjectRegistry::LiveCount() {
    return Slots().LiveCount();
}

}  // namespace bw
