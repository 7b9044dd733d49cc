/*
 * Forwards a ray hit's tag lookup to the object it struck.
 */
#include "engine/physics/RaycastHit.hpp"

#include "engine/object/GameObject.hpp"

namespace bw {

const std::string& RaycastHit::Tag() const {
    // Static, because the returned reference must outlive the call.
    static const std::string kNone;
    return object != nullptr ? object->Tag() : kNone;
}

}  // namespace bw
