#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/tween/Sequence.hpp"

namespace bw {

class ComponentRegistry;

// A reward picture on a daily quest card that pulses (to 1.1 and back, 0.8 s each way) for as long
// as it exists; the card pauses the pulse while it cannot be claimed.
class QuestImageScaling final : public Behaviour {
public:
    static constexpr float kPulseScale = 1.1f;
    static constexpr double kPulseHalf = 0.8;

    Sequence sq;

    void Awake() override;
    void OnDestroy() override;

    // Resumes the pulse.
    void Enable();
    // Pauses the pulse where it is.
    void Disable();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
