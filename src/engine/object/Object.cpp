/*
 * Ties registration to lifetime: construction takes a slot and its generation, destruction
 * releases the slot.
 */
#include "engine/object/Object.hpp"

#include "engine/object/ObjectRegistry.hpp"

namespace bw {

Object::Object() {
    auto handle = ObjectRegistry::Register(this);
    slot_ = handle.slot;
    generation_ = handle.generation;
}

Object::~Object() {
    ObjectRegistry::Unregister(slot_);
}

}  // namespace bw
