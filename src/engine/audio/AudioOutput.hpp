#pragma once

#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/audio/PlayedSound.hpp"

namespace bw {

class AudioClip;

// Where sounds go: a sound device, or nowhere (the null output, which records what played).
// A voice is one sound slot named by the audio system: starting a voice again replaces its sound.
class AudioOutput {
public:
    using VoiceId = std::uint64_t;

    virtual ~AudioOutput() = default;
    virtual std::string_view Name() const = 0;

    // Plays `clip` on `voice` from its start with `sound.settings`.
    virtual void Start(VoiceId voice, const AudioClip& clip, const PlayedSound& sound) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // New settings for a voice that may still be playing (it moved, or its volume changed).
    virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
    // The listener in world coordinates (left-handed, y up).
    virtual void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) = 0;
    // Holds every sound where it is (the game is paused), or lets them go on. Sounds started while
    // paused play (a menu's clicks).
    virtual void SetPaused(bool paused) = 0;
    // Once per frame after the updates: a chance to recycle voices that have finished.
    virtual void EndFrame() {}
};

}  // namespace bw
