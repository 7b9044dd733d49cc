/*
 * Every stored value, the constructor's initial one included, passes through Set, which validates
 * before it assigns.
 */
#include "engine/util/StatusValue.hpp"

#include <utility>

namespace bw {

StatusValue::StatusValue(const StatusSet& allowed, std::string initial) : allowed_(&allowed) {
    Set(std::move(initial));
}

void StatusValue::Set(std::string value) {
    allowed_->Validate(value);
    value_ = std::move(value);
    hasValue_ = true;
}

}  // namespace bw
