/*
 * Ends a smoke cloud when the thief leaves it: the exit handler stops the listed effects,
 * schedules the object's destruction and emits a trace event.
 */
#include "game/actors/SmokeZone.hpp"

#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/ParticleEffect.hpp"

namespace bw {

void SmokeZone::OnTriggerExit(Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    for (const Ref<ParticleEffect>& puff : flayerParticles)
        if (ParticleEffect* effect = puff.Get()) effect->Stop();
    // The delay leaves the object in place for 3 s after its effects were told to stop; exits by
    // other objects do not start it.
    GetGameObject().GetEngine().Destroy(GetGameObject(), kDissolveSeconds);
    TraceHook::Emit("smoke_dissolve", [&] {
        return nlohmann::ordered_json{{"object", GetGameObject().Name()}};
    });
}

void SmokeZone::Register(ComponentRegistry& registry) {
    if (registry.Contains("SmokeZone")) return;
    registry.Register<SmokeZone>("SmokeZone").Field("flayerParticles", &SmokeZone::flayerParticles);
}

}  // namespace bw
