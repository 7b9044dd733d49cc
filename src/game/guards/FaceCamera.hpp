#pragma once

#include "engine/object/Behaviour.hpp"

namespace bw {

class ComponentRegistry;

// Keeps an object turned the way the main camera looks, whatever its parent does: an emote bubble
// on a world-space canvas then always shows its face to the player.
class FaceCamera final : public Behaviour {
public:
    void LateUpdate() override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
