#pragma once

#include <cstdint>
#include <vector>

namespace bw {

class Object;

// Process-wide slot table behind Ref<T>. Main thread only.
class ObjectRegistry {
public:
    struct Handle {
        std::uint32_t slot;
        std::uint32_t generation;
    };

    static Handle Register(Object* object);
    static void Unregister(std::uint32_t slot);
    static Object* Lookup(std::uint32_t slot, std::uint32_t generation);
    static std::size_t LiveCount();

private:
    struct Entry {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Entry>& Entries();
    static std::vector<std::uint32_t>& FreeSlots();
};

}  // namespace bw
