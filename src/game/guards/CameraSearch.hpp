#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class CameraPoint;
class ComponentRegistry;

// The head of a security camera: it keeps looking at its watched spot.
class CameraSearch final : public Behaviour {
public:
    Ref<CameraPoint> cameraPoint;  // scene

    void Update() override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
