#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/TemplateRef.hpp"

namespace bw {

class ComponentRegistry;
class HideBoxZone;
class ParticleEffect;
class PlayerControls;

// A box the thief can jump into to hide. Each use is one cycle: armed (canEnter, marker playing) →
// taken by the thief's jump in → the thief jumps out onto the zone (Exited) → re-armed once the thief
// walks out of the zone (ResetEnterZone, called by the zone).
class HideBox final : public Behaviour {
public:
    bool canEnter = true;
    // Scene: the entry zone (the thief lands on it when jumping out and faces it while inside), the
    // marker that shows the box can be entered, and the landing effect of the jump out.
    Ref<HideBoxZone> hideBoxZone;
    Ref<ParticleEffect> enterParticle;
    TemplateRef exitSlam;

    bool CanEnter() const { return canEnter; }
    void SetCanEnter(bool value) { canEnter = value; }

    // Takes the box and sends the thief into it.
    void EnterBox(PlayerControls& player);
    // Stops the entry marker.
    void Entered();
    // The thief's jump out of this box has landed on the zone.
    void Exited();
    // Accepts the thief again and restarts the entry marker.
    void ResetEnterZone();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
