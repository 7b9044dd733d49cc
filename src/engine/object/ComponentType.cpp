/*
 * Looks up a type's fields and operations by exact name with a linear search; the first match wins
 * and null means none.
 */
#include "engine/object/ComponentType.hpp"

namespace bw {

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const Operation* ComponentType::FindOperation(std::string_view operation) const {
    for (const auto& op : operations)
        if (op.name == operation) return &op;
    return nullptr;
}

}  // namespace bw
