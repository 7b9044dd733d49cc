/*
 * Looks up an object's index by id, and follows placed templates from root to root until a
 * description that places none is reached.
 */
#include "engine/scene/ObjectList.hpp"

#include "engine/scene/Template.hpp"

namespace bw {

std::optional<std::size_t> ObjectList::Find(std::string_view id) const {
    auto it = ids.find(std::string(id));
    if (it == ids.end()) return std::nullopt;
    return it->second;
}

const ObjectDescription& ObjectList::Effective(std::size_t index) const {
    const ObjectDescription* d = &objects.at(index);
    while (d->placed) d = &d->placed->Root();
    return *d;
}

}  // namespace bw
