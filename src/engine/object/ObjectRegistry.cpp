#include "engine/object/ObjectRegistry.hpp"

#include <cassert>

namespace bw {

std::vector<ObjectRegistry::Entry>& ObjectRegistry::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

std::vector<std::uint32_t>& ObjectRegistry::FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

ObjectRegistry::Handle ObjectRegistry::Register(Object* object) {
    auto& entries = Entries();
    auto& free = FreeSlots();
    std::uint32_t slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries.size());
        entries.emplace_back();
    }
    entries[slot].object = object;
    return {slot, entries[slot].generation};
}

void ObjectRegistry::Unregister(std::uint32_t slot) {
    auto& entries = Entries();
    assert(slot < entries.size() && entries[slot].object != nullptr);
    entries[slot].object = nullptr;
    ++entries[slot].generation;
    FreeSlots().push_back(slot);
}

Object* ObjectRegistry::Lookup(std::uint32_t slot, std::uint32_t generation) {
    auto& entries = Entries();
    if (slot >= entries.size()) return nullptr;
    const Entry& e = entries[slot];
    return e.generation == generation ? e.object : nullptr;
}

std::size_t ObjectRegistry::LiveCount() { return Entries().size() - FreeSlots().size(); }

}  // namespace bw
