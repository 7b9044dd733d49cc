#include "engine/audio/OpenAlAudioOutput.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/log/DebugLog.hpp"

namespace bw {

struct OpenAlAudioOutput::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string deviceName;
    std::unordered_map<std::uint64_t, ALuint> buffers;  // by clip id
    std::vector<std::pair<VoiceId, ALuint>> active;     // voices with a source
    std::vector<ALuint> idle;                           // sources ready for reuse
    bool warnedOutOfSources = false;

    // Several engines (tests) may each own an output; OpenAL has one current context.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }
    ALuint* SourceOf(VoiceId voice) {
        for (auto& [id, source] : active)
            if (id == voice) return &source;
        return nullptr;
    }
    const ALuint* SourceOf(VoiceId voice) const { return const_cast<Impl*>(this)->SourceOf(voice); }
    void Release(std::size_t index) {
        const ALuint source = active[index].second;
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        idle.push_back(source);
        active[index] = active.back();
        active.pop_back();
    }
    ALuint Buffer(const AudioClip& clip) {
        if (auto it = buffers.find(clip.Id()); it != buffers.end()) return it->second;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const auto& samples = clip.Samples();
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(samples[0])), clip.SampleRate());
        if (alGetError() != AL_NO_ERROR) {
            DebugLog::Warning("OpenAL: could not upload clip \"{}\"; it stays silent", clip.Name());
            alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
        buffers.emplace(clip.Id(), buffer);
        return buffer;
    }
    static void Apply(ALuint source, const VoiceSettings& s) {
        alSourcef(source, AL_GAIN, s.volume);
        alSourcef(source, AL_PITCH, s.pitch);
        alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_REFERENCE_DISTANCE, s.minDistance);
        alSourcef(source, AL_MAX_DISTANCE, s.maxDistance);
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
        if (s.spatial) {
            alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(source, AL_POSITION, s.position.x, s.position.y, -s.position.z);
        } else {
            // At the listener: no fall-off, no panning.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0, 0, 0);
        }
    }
};

std::unique_ptr<OpenAlAudioOutput> OpenAlAudioOutput::Open(std::string* whyNot) {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (impl->device == nullptr) {
        if (whyNot) *whyNot = "no sound device could be opened";
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (impl->context == nullptr) {
        if (whyNot) *whyNot = "the sound device refused a context";
        alcCloseDevice(impl->device);
        return nullptr;
    }
    if (const ALCchar* name = alcGetString(impl->device, ALC_DEVICE_SPECIFIER)) impl->deviceName = name;
    impl->MakeCurrent();
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    alDopplerFactor(0.0f);  // sources carry no velocities
    return std::unique_ptr<OpenAlAudioOutput>(new OpenAlAudioOutput(std::move(impl)));
}

OpenAlAudioOutput::OpenAlAudioOutput(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlAudioOutput::~OpenAlAudioOutput() {
    impl_->MakeCurrent();
    for (auto& [voice, source] : impl_->active) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    if (!impl_->idle.empty()) alDeleteSources(static_cast<ALsizei>(impl_->idle.size()), impl_->idle.data());
    for (auto& [id, buffer] : impl_->buffers)
        if (buffer != 0) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
}

void OpenAlAudioOutput::Start(VoiceId voice, const AudioClip& clip, const PlayedSound& sound) {
    impl_->MakeCurrent();
    const ALuint buffer = impl_->Buffer(clip);
    if (buffer == 0) return;
    ALuint* existing = impl_->SourceOf(voice);
    ALuint source = 0;
    if (existing != nullptr) {
        source = *existing;
        alSourceStop(source);
    } else if (!impl_->idle.empty()) {
        source = impl_->idle.back();
        impl_->idle.pop_back();
    } else {
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            if (!impl_->warnedOutOfSources)
                DebugLog::Warning("OpenAL: out of sound sources at {} voices; further sounds are dropped",
                                  impl_->active.size());
            impl_->warnedOutOfSources = true;
            return;
        }
    }
    if (existing == nullptr) impl_->active.emplace_back(voice, source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Impl::Apply(source, sound.settings);
    alSourcePlay(source);
}

void OpenAlAudioOutput::Stop(VoiceId voice) {
    impl_->MakeCurrent();
    for (std::size_t i = 0; i < impl_->active.size(); ++i) {
        if (impl_->active[i].first != voice) continue;
        impl_->Release(i);
        return;
    }
}

void OpenAlAudioOutput::Update(VoiceId voice, const VoiceSettings& settings) {
    impl_->MakeCurrent();
    if (const ALuint* source = impl_->SourceOf(voice)) Impl::Apply(*source, settings);
}

void OpenAlAudioOutput::SetListener(const glm::vec3& position, const glm::vec3& forward,
                                    const glm::vec3& up) {
    impl_->MakeCurrent();
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudioOutput::SetPaused(bool paused) {
    impl_->MakeCurrent();
    for (const auto& [voice, source] : impl_->active) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(source);
        if (!paused && state == AL_PAUSED) alSourcePlay(source);
    }
}

void OpenAlAudioOutput::EndFrame() {
    impl_->MakeCurrent();
    for (std::size_t i = impl_->active.size(); i-- > 0;) {
        ALint state = AL_STOPPED;
        alGetSourcei(impl_->active[i].second, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) impl_->Release(i);
    }
}

bool OpenAlAudioOutput::IsVoicePlaying(VoiceId voice) const {
    impl_->MakeCurrent();
    const ALuint* source = impl_->SourceOf(voice);
    if (source == nullptr) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(*source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

const std::string& OpenAlAudioOutput::DeviceName() const {
    return impl_->deviceName;
}

}  // namespace bw
