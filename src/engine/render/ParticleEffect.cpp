/*
 * Keeps the play state of a particle effect as a flag, a start time and a play counter. No update
 * step ends a burst: IsPlaying works that out from the clock whenever it is asked.
 */
#include "engine/render/ParticleEffect.hpp"

#include "engine/object/ComponentRegistry.hpp"

namespace bw {

void ParticleEffect::Awake() {
    if (playOnAwake) Play();
}

// Playing again during a burst restarts its clock; the counter still tells the two plays apart.
void ParticleEffect::Play() {
    playing_ = true;
    startTime_ = Time();
    ++playCount_;
}

void ParticleEffect::Stop() {
    playing_ = false;
}

bool ParticleEffect::IsPlaying() const {
    if (!playing_) return false;
    // With a start at 10 and a duration of 1, this is true at 10.5 and false from 11 on.
    return loop || Time() < startTime_ + duration;
}

double ParticleEffect::Age() const {
    return IsPlaying() ? Time() - startTime_ : -1.0;
}

void ParticleEffect::Register(ComponentRegistry& registry) {
    if (registry.Contains("ParticleEffect")) return;
    registry.Register<ParticleEffect>("ParticleEffect")
        .Field("duration", &ParticleEffect::duration)
        .Field("loop", &ParticleEffect::loop)
        .Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Field("maxParticles", &ParticleEffect::maxParticles)
        .Field("startSize", &ParticleEffect::startSize)
        .Field("startSpeed", &ParticleEffect::startSpeed)
        .Field("color", &ParticleEffect::color)
        .Operation("Play", &ParticleEffect::Play)
        .Operation("Stop", &ParticleEffect::Stop);
}

}  // namespace bw
