#pragma once

#include <cstddef>
#include <string>

#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/VoiceSettings.hpp"
#include "engine/object/Behaviour.hpp"

namespace bw {

class AudioClip;
class AudioSystem;

// Plays one clip at its object's position. Whether it is playing follows game time: a clip that
// does not loop stops being played after its length / pitch. Disabling the source stops it.
//
// Set volume, pitch and loop through the setters while a sound plays; the fields are what the scene
// file gives and are brought into range in Awake (volume 0..1, pitch 0.01..3).
class AudioSource : public Behaviour {
public:
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 3.0f;

    std::string clip;  // a name from the clip folder, e.g. "coin"
    float volume = 1;
    float pitch = 1;
    float minDistance = 1;    // full volume up to here
    float maxDistance = 500;  // audible distance: silent from here on
    bool loop = false;
    bool playOnAwake = false;  // play whenever the source is enabled
    bool spatial = true;       // false: heard at full volume wherever the listener is

    ~AudioSource() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // From the start, also when already playing. Needs an enabled source on an active object and a
    // clip that exists; otherwise it logs why and does nothing.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip at pitch 1 (wrapping when it loops); 0 when not playing.
    double PlaybackPosition() const;

    // Changing the clip stops the sound.
    void SetClip(std::string name);
    void SetVolume(float value);
    float Volume() const { return volume; }
    // A pitch of zero or less is logged and becomes kMinPitch.
    void SetPitch(float value);
    float Pitch() const { return pitch; }
    void SetLoop(bool value);

    // What the output gets: the fields in range and the object's world position.
    VoiceSettings Settings() const;

private:
    friend class AudioSystem;
    AudioSystem& System();
    double Now() const;
    double PositionAt(double time) const;
    void Rebase();

    AudioSystem* system_ = nullptr;  // set while registered
    AudioOutput::VoiceId voice_ = 0;
    std::size_t index_ = 0;  // in the system's list
    bool playing_ = false;
    double length_ = 0;         // of the clip playing
    double startTime_ = 0;      // game time at which position startPosition_ was reached
    double startPosition_ = 0;  // seconds into the clip
    float playPitch_ = 1;       // pitch since startTime_
};

}  // namespace bw
