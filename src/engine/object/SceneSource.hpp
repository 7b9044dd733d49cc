#pragma once

#include <memory>
#include <string_view>

#include "engine/object/PreparedScene.hpp"
#include "engine/object/SceneLoadError.hpp"

namespace bw {

// Resolves scene names, paths and build indices to prepared scenes. Throws SceneLoadError.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual std::shared_ptr<const PreparedScene> Prepare(std::string_view nameOrPath) = 0;
    virtual std::shared_ptr<const PreparedScene> Prepare(int buildIndex) = 0;
};

}  // namespace bw
