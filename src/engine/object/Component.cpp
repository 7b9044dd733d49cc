/*
 * Forwards transform and tag queries to the owning game object, so they may be used only once the
 * component is attached.
 */
#include "engine/object/Component.hpp"

#include "engine/object/GameObject.hpp"

namespace bw {

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}
const std::string& Component::Tag() const {
    return gameObject_->Tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

}  // namespace bw
