/*
 * Hands out an engine's camera list, creating it on first use, and takes cameras off it.
 */
#include "engine/render/CameraRegistry.hpp"

#include <algorithm>

#include "engine/object/Engine.hpp"

namespace bw {

CameraRegistry& CameraRegistry::Of(Engine& engine) {
    return engine.GetOrAddSystem<CameraRegistry>();
}

void CameraRegistry::Remove(Camera& camera) {
    // A camera that is not on the list leaves it unchanged.
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
}

}  // namespace bw
