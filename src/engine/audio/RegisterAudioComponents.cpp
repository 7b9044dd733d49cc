/*
 * Describes one component type to the registry as a chain of names paired with member pointers, so
 * its fields and methods can be addressed by string.
 */
#include "engine/audio/RegisterAudioComponents.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/object/ComponentRegistry.hpp"

namespace bw {

void RegisterAudioComponents(ComponentRegistry& registry) {
    // The name itself marks an earlier call, so it must stay identical to the one registered
    // below.
    if (registry.Contains("AudioSource")) return;
    registry.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatial", &AudioSource::spatial)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

}  // namespace bw
