#pragma once

#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/tween/Sequence.hpp"

namespace bw {

class AudioSource;
class ComponentRegistry;
class GameObject;
class LineRenderer;
class ParticleEffect;
class SmileController;

// A laser gate held open by a floor button: the beams thin out to nothing when it opens and widen
// back when it shuts; the invisible wall behind them blocks the way while it is shut. `opened`
// changes only when an animation ends, so a gate that is opening still counts as shut and one that
// is closing still counts as open. While shut an emitter sparks now and then.
class LaserDoorController final : public Behaviour {
public:
    static constexpr double kAnimationSeconds = 0.5;
    // Idle sparks come every 5 to 14 whole seconds.
    static constexpr int kSparkGapMin = 5;
    static constexpr int kSparkGapMaxExclusive = 15;
    static constexpr int kOpenSparks = 3;

    // Scene.
    Ref<GameObject> invisibleWall;
    std::vector<Ref<LineRenderer>> lineRenderer;
    Ref<SmileController> smileController;
    std::vector<Ref<ParticleEffect>> muzzles;
    Ref<AudioSource> offSound;
    Ref<AudioSource> onSound;

    bool opened = false;
    Sequence dotSequence;
    // Beam width multiplier: 1 shut, 0 open.
    float lineSize = 1;
    double nextRandonMuzzle = 0;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Both start from the current beam width, cutting short a running animation.
    void Open();
    void Close();

    static void Register(ComponentRegistry& registry);

private:
    void ScheduleSpark();
    void PlayRandomMuzzle();
    void AnimateBeams(float to);
    void ApplyWidth();
};

}  // namespace bw
