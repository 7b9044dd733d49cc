#pragma once

#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class ParticleEffect;

// A one-use smoke cloud: once the thief walks out of it, it stops puffing and is gone 3 s later.
// It hides nothing by itself; a level that wants it to block sight puts a "Wall" blocker inside.
class SmokeZone final : public Behaviour {
public:
    static constexpr double kDissolveSeconds = 3.0;

    std::vector<Ref<ParticleEffect>> flayerParticles;  // scene

    void OnTriggerExit(Collider& other) override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
