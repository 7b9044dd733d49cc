/*
 * Plays voices and streams through OpenAL sources. Start pairs a clip's cached buffer with a
 * pooled or new source, and EndFrame puts sources that have stopped back in the pool before it
 * feeds the streams. StartStreams only prepares sources and ties them together as a group; their
 * sound begins in a later EndFrame, once the group has enough decoded. The current context is
 * shared by the whole process, so methods that call OpenAL first make their own one current.
 */
#include "engine/audio/OpenAlAudioOutput.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/MusicStream.hpp"
#include "engine/log/DebugLog.hpp"

namespace bw {

namespace {

// Buffers queued per stream and frames per buffer: about 0.75 s of sound at 22 050 Hz queued in the
// device, so a slow frame or two never runs a stream dry.
constexpr int kStreamBuffers = 4;
// Four buffers make 16384 frames, so at 48 kHz the same queue lasts only about 0.34 s.
constexpr std::size_t kStreamBufferFrames = 4096;

}  // namespace

// Holds all OpenAL state, which keeps the AL headers out of the class's own header. Clip voices
// live in `active` and `idle`, streams in `streams`; the two never share sources.
struct OpenAlAudioOutput::Impl {
    // A stream waits with `started` false until its group is ready, is then fed once a frame, and
    // ends with `finished` true. It stays in the list, holding its source and buffers, until
    // StopStream or the destructor releases it.
    struct Stream {
        VoiceId voice = 0;
        std::shared_ptr<MusicStream> pcm;
        ALuint source = 0;
        std::vector<ALuint> buffers;  // all of the stream's buffers
        std::vector<ALuint> free;     // those not queued
        // Streams from one StartStreams call share this number and begin together.
        std::uint64_t group = 0;
        float gain = 1;
        bool started = false;
        bool finished = false;
        bool warned = false;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string deviceName;
    // Holds 0 for a clip whose upload failed, so the upload is not tried again.
    std::unordered_map<std::uint64_t, ALuint> buffers;  // by clip id
    std::vector<std::pair<VoiceId, ALuint>> active;     // voices with a source
    std::vector<ALuint> idle;                           // sources ready for reuse
    bool warnedOutOfSources = false;
    std::vector<Stream> streams;
    std::uint64_t nextGroup = 1;
    bool paused = false;
    std::vector<std::int16_t> scratch;

    Stream* StreamOf(VoiceId voice) {
        for (Stream& s : streams)
            if (s.voice == voice) return &s;
        return nullptr;
    }
    // Copes with a stream that never got a source or buffers. Cancelling the PCM stream tells its
    // worker that nobody will read from it any more.
    static void Release(Stream& s) {
        if (s.source != 0) {
            alSourceStop(s.source);
            // Detaches the whole queue. OpenAL refuses to delete a buffer that is still attached
            // to a source, so this has to come before alDeleteBuffers, and the source must be
            // stopped first.
            alSourcei(s.source, AL_BUFFER, 0);
            alDeleteSources(1, &s.source);
            s.source = 0;
        }
        if (!s.buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(s.buffers.size()), s.buffers.data());
        s.buffers.clear();
        s.free.clear();
        s.pcm->Cancel();
    }
    // Whether the stream has sound enough to start: two buffers' worth, or all it will ever have.
    static bool Ready(const Stream& s) {
        const MusicStream::State state = s.pcm->GetState();
        if (state == MusicStream::State::Opening) return false;
        // Every state besides Opening and Decoding counts as ready, failure included, so a broken
        // file cannot hold up the rest of its group.
        if (state != MusicStream::State::Decoding) return true;
        const auto channels = static_cast<std::size_t>(s.pcm->Channels());
        // The ring counts samples, not frames: a stereo stream needs 2 * 4096 * 2 = 16384 of them,
        // a mono one 8192.
        return s.pcm->Ring().Available() >= 2 * kStreamBufferFrames * channels;
    }
    // Gives back the buffers the device has played and queues what has been decoded since.
    void Feed(Stream& s) {
        ALint processed = 0;
        alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &processed);
        // Only processed buffers may be unqueued, and they come off in the order they were queued.
        while (processed-- > 0) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(s.source, 1, &buffer);
            s.free.push_back(buffer);
        }
        // Read before the ring is looked at. In the other order, samples written between the two
        // reads could be missed, and a short count taken for the stream's tail.
        const MusicStream::State state = s.pcm->GetState();
        if (state != MusicStream::State::Decoding && state != MusicStream::State::Ended) return;
        const auto channels = static_cast<std::size_t>(s.pcm->Channels());
        const std::size_t whole = kStreamBufferFrames * channels;
        PcmRing& ring = s.pcm->Ring();
        // Reused by all streams, so it stops allocating once it has grown to the largest buffer
        // needed.
        scratch.resize(whole);
        while (!s.free.empty()) {
            const std::size_t available = ring.Available();
            // A part-filled buffer only for the very end of a stream.
            if (available < whole && !(state == MusicStream::State::Ended && available > 0)) break;
            // At the end of a stereo stream with 10000 samples left, one buffer takes 8192 and the
            // next the remaining 1808; the ring is then empty and the loop breaks.
            const std::size_t got = ring.Read(std::span(scratch).first(std::min(available, whole)));
            const ALuint buffer = s.free.back();
            s.free.pop_back();
            alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, scratch.data(),
                         static_cast<ALsizei>(got * sizeof(std::int16_t)), s.pcm->SampleRate());
            alSourceQueueBuffers(s.source, 1, &buffer);
        }
    }
    void FeedStreams() {
        // Groups that have not started yet start together once every member has sound ready.
        for (Stream& s : streams) {
            // The first waiting member starts its whole group below, so the later members are
            // skipped here.
            if (s.started || s.finished) continue;
            bool ready = true;
            for (const Stream& other : streams)
                if (other.group == s.group && !other.finished && !Ready(other)) ready = false;
            if (!ready) continue;
            std::vector<ALuint> sources;
            for (Stream& member : streams) {
                if (member.group != s.group || member.finished) continue;
                member.started = true;
                // A failed member gets no sound but is still marked started; the loop below warns
                // about it and finishes it while the others play.
                if (member.pcm->GetState() == MusicStream::State::Failed) continue;
                Feed(member);
                sources.push_back(member.source);
            }
            // One call for all sources, so that they start in step; separate alSourcePlay calls
            // could drift apart by a mixing step. While paused, the sources stay filled but
            // unplayed, and SetPaused(false) sets them going.
            if (!sources.empty() && !paused)
                alSourcePlayv(static_cast<ALsizei>(sources.size()), sources.data());
        }
        for (Stream& s : streams) {
            if (s.finished) continue;
            if (s.pcm->GetState() == MusicStream::State::Failed) {
                if (!s.warned)
                    DebugLog::Warning("OpenAL: music stream {} stays silent: {}", s.pcm->Path(),
                                      s.pcm->Error());
                s.warned = true;
                s.finished = true;
                continue;
            }
            if (!s.started) continue;
            // Refill before asking for the state, so that an empty queue below means the ring had
            // nothing to give either.
            Feed(s);
            ALint state = AL_STOPPED, queued = 0;
            alGetSourcei(s.source, AL_SOURCE_STATE, &state);
            alGetSourcei(s.source, AL_BUFFERS_QUEUED, &queued);
            // While paused, a source that is not playing has neither run dry nor ended, so it must
            // not be restarted or finished here.
            if (state == AL_PLAYING || state == AL_PAUSED || paused) continue;
            if (queued > 0) {
                // The device ran dry before the worker caught up (or a start while paused): go on.
                alSourcePlay(s.source);
            } else if (s.pcm->GetState() == MusicStream::State::Ended && s.pcm->Ring().Available() == 0) {
                // Reached only when the device has played everything and the ring is empty. A
                // stream that is still decoding with nothing queued falls through and is tried
                // again next frame.
                s.finished = true;
            }
        }
    }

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
    // Returns the source to the pool rather than deleting it. The last entry moves into the freed
    // place, so the order of `active` is not kept and indices past this one change.
    void Release(std::size_t index) {
        const ALuint source = active[index].second;
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        idle.push_back(source);
        active[index] = active.back();
        active.pop_back();
    }
    // Uploads a clip the first time it is played and returns the cached buffer afterwards. Returns
    // 0 for a clip that could not be uploaded, which Start takes as nothing to play.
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
    // Sets every property a voice uses, because a pooled source still carries the settings of the
    // voice before it.
    static void Apply(ALuint source, const VoiceSettings& s) {
        alSourcef(source, AL_GAIN, s.volume);
        alSourcef(source, AL_PITCH, s.pitch);
        alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_REFERENCE_DISTANCE, s.minDistance);
        alSourcef(source, AL_MAX_DISTANCE, s.maxDistance);
        // With a factor of 1 the linear model fades from full volume at minDistance to silence at
        // maxDistance: for 2 and 10, a source 6 away plays at half gain.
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
    // This belongs to the context, not to a source, so it is set once here, after the context has
    // been made current.
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    alDopplerFactor(0.0f);  // sources carry no velocities
    return std::unique_ptr<OpenAlAudioOutput>(new OpenAlAudioOutput(std::move(impl)));
}

OpenAlAudioOutput::OpenAlAudioOutput(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Sources go before the buffers they use, and both before the context they belong to.
OpenAlAudioOutput::~OpenAlAudioOutput() {
    impl_->MakeCurrent();
    for (Impl::Stream& s : impl_->streams) Impl::Release(s);
    for (auto& [voice, source] : impl_->active) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    if (!impl_->idle.empty()) alDeleteSources(static_cast<ALsizei>(impl_->idle.size()), impl_->idle.data());
    for (auto& [id, buffer] : impl_->buffers)
        if (buffer != 0) alDeleteBuffers(1, &buffer);
    // A context must not be current when it is destroyed. Another output in the process gets its
    // own back through MakeCurrent on its next call.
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
        // A source's buffer cannot be replaced while it is playing or paused, so a voice that is
        // started again is stopped first.
        alSourceStop(source);
    } else if (!impl_->idle.empty()) {
        source = impl_->idle.back();
        impl_->idle.pop_back();
    } else {
        // Clears any error left by earlier calls, so that the check below speaks for alGenSources
        // alone.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            if (!impl_->warnedOutOfSources)
                DebugLog::Warning("OpenAL: out of sound sources at {} voices; further sounds are dropped",
                                  impl_->active.size());
            // The warning is given once per output; later sounds are dropped quietly until a
            // source returns to the pool.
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
    // OpenAL expects the forward vector followed by the up vector; both have z flipped, as
    // positions do.
    const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudioOutput::SetPaused(bool paused) {
    impl_->MakeCurrent();
    impl_->paused = paused;
    for (const Impl::Stream& s : impl_->streams) {
        // Streams still waiting for their group are left alone; FeedStreams starts them when they
        // are ready.
        if (!s.started || s.source == 0) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(s.source);
        // Streams that started while paused are still in their initial state.
        if (!paused && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(s.source);
    }
    for (const auto& [voice, source] : impl_->active) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(source);
        // Resumes only what was paused; playing a stopped source would repeat a sound that had
        // already ended.
        if (!paused && state == AL_PAUSED) alSourcePlay(source);
    }
}

void OpenAlAudioOutput::EndFrame() {
    impl_->MakeCurrent();
    // Runs backwards because Release moves the last entry into place i: that entry has already
    // been checked, so none is skipped. Paused voices are not AL_STOPPED and keep their sources.
    for (std::size_t i = impl_->active.size(); i-- > 0;) {
        ALint state = AL_STOPPED;
        alGetSourcei(impl_->active[i].second, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) impl_->Release(i);
    }
    impl_->FeedStreams();
}

void OpenAlAudioOutput::StartStreams(std::span<const StreamStart> streams) {
    impl_->MakeCurrent();
    const std::uint64_t group = impl_->nextGroup++;
    for (const StreamStart& start : streams) {
        // A voice has at most one stream, so an earlier one under the same id is released first.
        StopStream(start.voice);
        Impl::Stream s;
        s.voice = start.voice;
        s.pcm = start.stream;
        s.group = group;
        s.gain = start.gain;
        alGetError();
        alGenSources(1, &s.source);
        s.buffers.resize(kStreamBuffers);
        alGenBuffers(kStreamBuffers, s.buffers.data());
        if (alGetError() != AL_NO_ERROR) {
            DebugLog::Warning("OpenAL: no source for music stream {}; it stays silent", s.pcm->Path());
            s.buffers.clear();
            // The entry is kept, already finished, so that it neither holds up its group nor is
            // ever fed.
            s.finished = true;
            s.pcm->Cancel();
            impl_->streams.push_back(std::move(s));
            continue;
        }
        // All buffers begin as free; the first Feed fills and queues them.
        s.free = s.buffers;
        alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s.source, AL_POSITION, 0, 0, 0);
        // No roll-off, and a place at the listener: streams are heard at their gain alone,
        // wherever the listener goes.
        alSourcef(s.source, AL_ROLLOFF_FACTOR, 0.0f);
        // Looping happens in the decoder. A looping source would repeat its queue and never report
        // buffers as processed, so Feed could not refill it.
        alSourcei(s.source, AL_LOOPING, AL_FALSE);
        alSourcef(s.source, AL_GAIN, s.gain);
        impl_->streams.push_back(std::move(s));
    }
}

void OpenAlAudioOutput::SetStreamGain(VoiceId voice, float gain) {
    impl_->MakeCurrent();
    if (Impl::Stream* s = impl_->StreamOf(voice); s != nullptr && s->gain != gain) {
        s->gain = gain;
        if (s->source != 0) alSourcef(s->source, AL_GAIN, gain);
    }
}

void OpenAlAudioOutput::StopStream(VoiceId voice) {
    impl_->MakeCurrent();
    auto& streams = impl_->streams;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (streams[i].voice != voice) continue;
        Impl::Release(streams[i]);
        streams.erase(streams.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

// A voice without a stream counts as finished. This reads only the stored flag, which EndFrame
// updates, and so needs no current context.
bool OpenAlAudioOutput::StreamFinished(VoiceId voice) const {
    const Impl::Stream* s = const_cast<Impl*>(impl_.get())->StreamOf(voice);
    return s == nullptr || s->finished;
}

// False for a paused voice as well as for an ended or unknown one.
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
