#pragma once

#include <stdexcept>

namespace bw {

// Bad scene content or an unknown scene. The message names the file, the object id and the field.
class SceneLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace bw
