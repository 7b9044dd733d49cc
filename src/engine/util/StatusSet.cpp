/*
 * Checks strings against a fixed list by exact match, case included, and throws the set's own
 * message for others; an empty list accepts nothing.
 */
#include "engine/util/StatusSet.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace bw {

StatusSet::StatusSet(std::vector<std::string> allowed, std::string message)
    : values_(std::move(allowed)), message_(std::move(message)) {}

bool StatusSet::Contains(std::string_view value) const {
    return std::find(values_.begin(), values_.end(), value) != values_.end();
}

void StatusSet::Validate(std::string_view value) const {
    if (!Contains(value)) throw std::invalid_argument(message_);
}

}  // namespace bw
