/*
 * Copies the main camera's rotation in LateUpdate, after the frame's updates; without a main
 * camera the object keeps its rotation.
 */
#include "game/guards/FaceCamera.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/render/Camera.hpp"

namespace bw {

void FaceCamera::LateUpdate() {
    if (const Camera* camera = Camera::Main(GetGameObject().GetEngine()))
        GetTransform().SetRotation(camera->GetTransform().Rotation());
}

void FaceCamera::Register(ComponentRegistry& registry) {
    // A repeated call leaves the first registration in place.
    if (registry.Contains("FaceCamera")) return;
    registry.Register<FaceCamera>("FaceCamera");
}

}  // namespace bw
