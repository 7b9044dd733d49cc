#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/audio/PlayedSound.hpp"

namespace bw {

class AudioClip;
class MusicStream;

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
    // Once per frame after the updates: a chance to recycle voices that have finished and to feed
    // the streams.
    virtual void EndFrame() {}

    // Streams: music and ambience that a worker decodes while they play (MusicPlayer). An output
    // that plays none (the null output) is never handed any, and nothing is decoded for it.
    struct StreamStart {
        VoiceId voice = 0;
        std::shared_ptr<MusicStream> stream;
        float gain = 1;
    };
    virtual bool PlaysStreams() const { return false; }
    // Plays the streams together from their first samples, in step (layers of one piece). Each is
    // heard at the listener, without position. They start once every one of them has sound ready.
    virtual void StartStreams(std::span<const StreamStart> /*streams*/) {}
    virtual void SetStreamGain(VoiceId /*voice*/, float /*gain*/) {}
    // Stops the stream and lets its worker go.
    virtual void StopStream(VoiceId /*voice*/) {}
    // Whether a stream that does not loop has played its last sample (or could not be played).
    virtual bool StreamFinished(VoiceId /*voice*/) const { return false; }
};

}  // namespace bw
