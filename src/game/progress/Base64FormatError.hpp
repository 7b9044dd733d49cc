#pragma once

#include <stdexcept>

namespace bw {

// Text handed to Helpers::Base64Decode that is not standard padded Base64.
class Base64FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace bw
