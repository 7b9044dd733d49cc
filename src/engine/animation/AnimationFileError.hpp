#pragma once

#include <stdexcept>

namespace bw {

// A bad or missing animator file. The message names the file and the key that is wrong.
class AnimationFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace bw
