#pragma once

#include <vector>

#include "engine/object/EngineSystem.hpp"

namespace bw {

class Camera;
class Engine;

// Every camera component of an engine, in the order they were added, whatever their state. The
// audio listener, the renderer and camera-facing objects ask for the main camera every frame, so
// they look here instead of through every object of the scene.
class CameraRegistry final : public EngineSystem {
public:
    explicit CameraRegistry(Engine&) {}

    static CameraRegistry& Of(Engine& engine);

    void Add(Camera& camera) { cameras_.push_back(&camera); }
    void Remove(Camera& camera);
    const std::vector<Camera*>& Cameras() const { return cameras_; }

private:
    std::vector<Camera*> cameras_;
};

}  // namespace bw
