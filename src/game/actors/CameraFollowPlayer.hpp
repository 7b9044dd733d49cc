#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class Camera;
class ComponentRegistry;
class GameObject;

// The level camera: picks a field of view for phones or tablets once, then keeps a fixed distance
// behind the thief along −Z every late frame, keeping its own height and rotation.
class CameraFollowPlayer final : public Behaviour {
public:
    // Screens narrower than this (width over height) are phones.
    static constexpr float kTabletAspectFrom = 0.624f;

    // Scene.
    Ref<GameObject> objectToFollow;
    float yDelimer = 10.2f;
    // Horizontal fields of view, in degrees: what the player sees across the screen.
    float phoneFov = 33.0f;
    float tabletFov = 40.0f;

    void Start() override;
    void LateUpdate() override;

    // The horizontal field of view for a screen of `width` × `height` pixels.
    float HorizontalFovFor(int width, int height) const;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
