/*
 * Maps slots to live objects through one static pool shared by the whole program.
 */
#include "engine/object/ObjectRegistry.hpp"

namespace bw {

// constinit rules out dynamic initialisation, so objects built during static start-up find the
// pool ready.
constinit SlotPool<Object*, 10> ObjectRegistry::slots_;

ObjectRegistry::Handle ObjectRegistry::Register(Object* object) {
    const Handle handle = slots_.Acquire();
    slots_[handle.slot] = object;
    return handle;
}

void ObjectRegistry::Unregister(std::uint32_t slot) {
    slots_.Release(slot);
}

std::size_t ObjectRegistry::LiveCount() {
    return slots_.LiveCount();
}

}  // namespace bw
