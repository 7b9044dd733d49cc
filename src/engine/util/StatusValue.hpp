#pragma once

#include <string>
#include <string_view>

#include "engine/util/StatusSet.hpp"

namespace bw {

// A status field checked against its StatusSet on every write. It has no value until first set, and a
// rejected write leaves the current value as it was. The set is referenced, not copied, so it must
// outlive the value (it is normally a static constant).
class StatusValue {
  public:
    explicit StatusValue(const StatusSet& allowed) : allowed_(&allowed) {}
    StatusValue(const StatusSet& allowed, std::string initial);
    StatusValue(const StatusSet&&) = delete;
    StatusValue(const StatusSet&&, std::string) = delete;

    // Throws std::invalid_argument with the set's message when `value` is not allowed.
    void Set(std::string value);

    // Empty until the first successful Set.
    const std::string& Get() const { return value_; }
    bool HasValue() const { return hasValue_; }
    bool Is(std::string_view value) const { return hasValue_ && value_ == value; }

    const StatusSet& Allowed() const { return *allowed_; }

  private:
    const StatusSet* allowed_;
    std::string value_;
    bool hasValue_ = false;
};

}  // namespace bw
