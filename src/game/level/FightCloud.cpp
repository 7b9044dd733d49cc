/*
 * Lowers the volume of the fight sound once after a short delay, with the time of that change as
 * its only state. Awake must run before Update, as it finds the source and sets that time.
 */
#include "game/level/FightCloud.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/object/ComponentRegistry.hpp"

namespace bw {

namespace {
constexpr double kQuietAfter = 2.0;
constexpr float kVolumeDivisor = 2.5f;
constexpr double kNever = 1000000.0;
}  // namespace

void FightCloud::Awake() {
    fightSound = GetComponent<AudioSource>();
    nextVolChange = Time() + kQuietAfter;
}

void FightCloud::Update() {
    if (Time() <= nextVolChange) return;
    if (AudioSource* s = fightSound.Get()) s->SetVolume(s->volume / kVolumeDivisor);
    // Moving the deadline 1000000 seconds on is what makes the drop happen once; without it the
    // volume would be divided again on every frame.
    nextVolChange += kNever;
}

void FightCloud::Mute() {
    if (AudioSource* s = fightSound.Get()) s->Stop();
}

void FightCloud::Register(ComponentRegistry& registry) {
    if (registry.Contains("FightCloud")) return;
    registry.Register<FightCloud>("FightCloud").Operation("Mute", &FightCloud::Mute);
}

}  // namespace bw
