#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class AudioSource;
class ComponentRegistry;

// The fight effect: its sound drops once, 2 s after the fight starts, and stops when the results
// open.
class FightCloud final : public Behaviour {
public:
    Ref<AudioSource> fightSound;
    double nextVolChange = 0;

    void Awake() override;
    void Update() override;
    void Mute();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
