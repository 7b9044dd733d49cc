/*
 * Tracks one sound's playback by arithmetic on game time and leaves the sounding itself to
 * AudioSystem. Play records the length, start time and pitch, and IsPlaying and PlaybackPosition
 * calculate from those records, so nothing here is advanced per frame. SetPitch and SetLoop go
 * through Rebase, which moves the reference point to the present. The source registers with the
 * system on first use and unregisters when disabled or destroyed.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/time/Clock.hpp"

namespace bw {

namespace {

// NaN needs its own test because std::clamp would return it unchanged.
float InRange(float value, float low, float high) {
    if (std::isnan(value)) return low;
    return std::clamp(value, low, high);
}

}  // namespace

AudioSource::~AudioSource() {
    if (system_ != nullptr) system_->Unregister(*this);
}

void AudioSource::Awake() {
    volume = InRange(volume, 0, 1);
    SetPitch(pitch);
    // Written as a negation so that NaN is caught too.
    if (!(minDistance >= 0)) {
        DebugLog::Warning("AudioSource on \"{}\": minDistance {} is negative; using 0",
                          GetGameObject().Name(), minDistance);
        minDistance = 0;
    }
    // Comes after minDistance is settled, since it compares with the corrected value: 5 and 3
    // become 5 and 6.
    if (!(maxDistance > minDistance)) {
        DebugLog::Warning("AudioSource on \"{}\": maxDistance {} must be beyond minDistance {}; using {}",
                          GetGameObject().Name(), maxDistance, minDistance, minDistance + 1);
        maxDistance = minDistance + 1;
    }
    // Looking the clip up now reports a missing one when the scene loads, not when it first plays.
    if (!clip.empty()) System().FindClip(clip);
}

void AudioSource::OnEnable() {
    System();
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // Stop goes first, while system_ is still there to pass it on to.
    Stop();
    if (system_ != nullptr) system_->Unregister(*this);
}

void AudioSource::OnDestroy() {
    if (system_ != nullptr) system_->Unregister(*this);
}

AudioSystem& AudioSource::System() {
    // Relies on Register setting system_, which the return dereferences.
    if (system_ == nullptr) GetGameObject().GetEngine().GetOrAddSystem<AudioSystem>().Register(*this);
    return *system_;
}

double AudioSource::Now() const {
    return GetGameObject().GetEngine().GetClock().GameTime();
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        DebugLog::Warning("AudioSource on \"{}\" is disabled or its object inactive; enable it before Play",
                          GetGameObject().Name());
        return;
    }
    if (clip.empty()) {
        DebugLog::Warning("AudioSource on \"{}\" has no clip to play; set clip first",
                          GetGameObject().Name());
        return;
    }
    AudioSystem& system = System();
    const AudioClip* sound = system.FindClip(clip);
    if (sound == nullptr) return;  // logged by FindClip
    // The fields are public and may have been written directly since Awake.
    volume = InRange(volume, 0, 1);
    pitch = InRange(pitch, kMinPitch, kMaxPitch);
    playing_ = true;
    length_ = sound->Length();
    startTime_ = Now();
    startPosition_ = 0;
    playPitch_ = pitch;
    system.Start(*this, *sound);
}

void AudioSource::Stop() {
    // playing_ stays true when a clip simply runs out, so Stop still reaches the system for such a
    // sound.
    if (!playing_) return;
    playing_ = false;
    if (system_ != nullptr) system_->Stop(*this);
}

// From position 1 at pitch 2, half a second later gives 2.
double AudioSource::PositionAt(double time) const {
    return startPosition_ + std::max(0.0, time - startTime_) * static_cast<double>(playPitch_);
}

bool AudioSource::IsPlaying() const {
    if (!playing_) return false;
    return loop || PositionAt(Now()) + Clock::kEpsilon < length_;
}

double AudioSource::PlaybackPosition() const {
    if (!IsPlaying()) return 0;
    const double position = PositionAt(Now());
    return loop ? std::fmod(position, length_) : position;
}

void AudioSource::Rebase() {
    // Keeps the end of the sound right when pitch or looping change part-way through.
    if (!playing_) return;
    const double now = Now();
    double position = PositionAt(now);
    // Without this, turning looping on after the end would make a finished sound count as playing
    // again.
    if (!loop && position + Clock::kEpsilon >= length_) {
        playing_ = false;  // already over
        return;
    }
    // Wrapping puts the end in the current pass: a 2 s clip at position 5 continues from 1, so
    // with looping off it ends at 2. The length test avoids fmod by zero.
    if (loop && length_ > 0) position = std::fmod(position, length_);
    startPosition_ = position;
    startTime_ = now;
    playPitch_ = pitch;
}

void AudioSource::SetClip(std::string name) {
    if (name == clip) return;
    Stop();
    clip = std::move(name);
}

void AudioSource::SetVolume(float value) {
    volume = InRange(value, 0, 1);
}

void AudioSource::SetPitch(float value) {
    if (!(value > 0)) {
        DebugLog::Warning("AudioSource on \"{}\": pitch {} must be more than 0; using {}",
                          GetGameObject().Name(), value, kMinPitch);
        value = kMinPitch;
    }
    // Time already played must be counted at the old playPitch_ before the new one takes over, or
    // the position would jump.
    Rebase();
    pitch = std::min(value, kMaxPitch);
    if (playing_) playPitch_ = pitch;
}

void AudioSource::SetLoop(bool value) {
    if (value == loop) return;
    // Must run before loop changes, because Rebase uses the old value to decide whether the sound
    // is over or has wrapped.
    Rebase();
    loop = value;
}

VoiceSettings AudioSource::Settings() const {
    VoiceSettings s;
    s.position = GetTransform().Position();
    s.volume = InRange(volume, 0, 1);
    s.pitch = InRange(pitch, kMinPitch, kMaxPitch);
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
    s.loop = loop;
    s.spatial = spatial;
    return s;
}

}  // namespace bw
