/*
 * Plays sound effects through one output, chosen at construction and replaceable later. Enabled
 * sources register here and get a voice id, while a one-off sound takes a fresh id and has no
 * source. Both kinds of start meet in the private Start, which scales the volume and raises
 * Played. Render then passes on the pause state, the listener and the settings of playing sources,
 * and closes the output's frame. Clips are cached by name, misses included.
 */
#include "engine/audio/AudioSystem.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/NullAudioOutput.hpp"
#include "engine/audio/OpenAlAudioOutput.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/Camera.hpp"

#ifndef BW_SOUNDS_DIR
#define BW_SOUNDS_DIR "sounds"
#endif

namespace bw {

namespace {

bool g_headless = false;

// Only the exact value "1" counts, not "true". Null is tested first because a string_view must not
// be built from a null pointer.
bool HeadlessFromEnvironment() {
    const char* value = std::getenv("BW_HEADLESS");
    return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), output_(ChooseOutput(Headless(), &OpenDefaultDevice)), clipFolder_(BW_SOUNDS_DIR) {}

AudioSystem::~AudioSystem() {
    // Sources unregister when destroyed, which the engine does before it drops its systems; any
    // left over (the system was dropped by hand) must not point back here.
    for (AudioSource* source : sources_) source->system_ = nullptr;
}

AudioSystem& AudioSystem::Of(Engine& engine) {
    return engine.GetOrAddSystem<AudioSystem>();
}

void AudioSystem::SetHeadless(bool headless) {
    g_headless = headless;
}

bool AudioSystem::Headless() {
    return g_headless || HeadlessFromEnvironment();
}

// An empty opener skips both the attempt and the warning. Either path gives a non-null output, so
// the rest of the class uses output_ unchecked.
std::unique_ptr<AudioOutput> AudioSystem::ChooseOutput(bool headless, const OutputOpener& openDevice) {
    if (!headless && openDevice) {
        if (std::unique_ptr<AudioOutput> device = openDevice()) return device;
        DebugLog::Warning("Audio: no sound device could be opened; the game runs silent");
    }
    return std::make_unique<NullAudioOutput>();
}

std::unique_ptr<AudioOutput> AudioSystem::OpenDefaultDevice() {
    return OpenAlAudioOutput::Open();
}

const NullAudioOutput* AudioSystem::Recorder() const {
    return dynamic_cast<const NullAudioOutput*>(output_.get());
}

void AudioSystem::UseOutput(std::unique_ptr<AudioOutput> output) {
    assert(output != nullptr);
    // The sources stop first, while output_ is still the one their voices play on.
    for (AudioSource* source : sources_) source->Stop();
    output_ = std::move(output);
    // Render sends the pause state only when it changes, so an output swapped in during a pause
    // has to be told here.
    if (paused_) output_->SetPaused(true);
}

void AudioSystem::SetClipFolder(std::filesystem::path folder) {
    clipFolder_ = std::move(folder);
    // Clips made in code stay; clips from files (and misses) are read again from the new folder.
    // A playing sound keeps its data in the output, so dropping the decoded clip is safe.
    std::erase_if(clips_, [](const auto& entry) { return !entry.second.madeInCode; });
}

// A miss is stored as a null entry, so later calls for that name neither touch the disk nor log
// again until SetClipFolder drops it. The pointer stays valid as the map grows, because the entry
// holds the clip on the heap.
const AudioClip* AudioSystem::FindClip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.clip.get();
    const std::filesystem::path path = clipFolder_ / (std::string(name) + ".wav");
    std::unique_ptr<AudioClip> clip;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        DebugLog::Error("Audio: no clip \"{}\": there is no file {} (clips are made by tools/soundgen)", name,
                        path.string());
    } else {
        try {
            clip = std::make_unique<AudioClip>(AudioClip::ReadWav(path.string(), std::string(name)));
        } catch (const std::runtime_error& e) {
            DebugLog::Error("Audio: clip \"{}\" cannot be used: {}", name, e.what());
        }
    }
    const AudioClip* found = clip.get();
    clips_.emplace(std::string(name), ClipEntry{std::move(clip), false});
    return found;
}

// An entry of the same name is replaced and its clip destroyed, so a pointer FindClip gave for it
// earlier must not be used again.
const AudioClip& AudioSystem::AddClip(AudioClip clip) {
    auto owned = std::make_unique<AudioClip>(std::move(clip));
    const AudioClip& ref = *owned;
    clips_.insert_or_assign(ref.Name(), ClipEntry{std::move(owned), true});
    return ref;
}

void AudioSystem::SetListener(GameObject* listener) {
    listener_ = listener;
}

GameObject* AudioSystem::Listener() const {
    return listener_.Get();
}

void AudioSystem::SetFallbackListener(GameObject* listener) {
    fallbackListener_ = listener;
}

GameObject* AudioSystem::HearingObject() const {
    if (GameObject* listener = listener_.Get()) return listener;
    if (Camera* camera = Camera::Main(engine_)) return &camera->GetGameObject();
    return fallbackListener_.Get();
}

bool AudioSystem::PlayAtPoint(std::string_view clipName, const glm::vec3& position, float volume,
                              std::string_view objectName) {
    const AudioClip* clip = FindClip(clipName);
    if (clip == nullptr) return false;
    PlayedSound sound;
    sound.clip = clip->Name();
    sound.objectName = objectName;
    sound.time = engine_.GetClock().GameTime();
    sound.settings.position = position;
    // NaN fails the comparison and becomes 0; 1.5 becomes 1 and -0.2 becomes 0.
    sound.settings.volume = volume >= 0 ? std::min(volume, 1.0f) : 0.0f;
    // No source is registered for this voice, so Render sends it no updates: it keeps the position
    // and volume it started with.
    Start(nextVoice_++, *clip, sound);
    return true;
}

void AudioSystem::Render() {
    const bool pause = engine_.GetClock().TimeScale() == 0.0;
    if (pause != paused_) {
        paused_ = pause;
        output_->SetPaused(pause);
    }
    if (GameObject* listener = HearingObject()) {
        const Transform& t = listener->GetTransform();
        output_->SetListener(t.Position(), t.Forward(), t.Up());
    }
    for (AudioSource* source : sources_)
        if (source->IsPlaying()) {
            // Scaled afresh each frame, so a changed effects volume reaches a playing source at
            // the next Render.
            VoiceSettings settings = source->Settings();
            settings.volume *= effectsVolume_;
            output_->Update(source->voice_, settings);
        }
    output_->EndFrame();
}

void AudioSystem::Register(AudioSource& source) {
    if (source.system_ == this) return;
    assert(source.system_ == nullptr);
    source.system_ = this;
    source.voice_ = nextVoice_++;
    source.index_ = sources_.size();
    sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    if (source.system_ != this) return;
    assert(source.index_ < sources_.size() && sources_[source.index_] == &source);
    if (source.playing_) {
        source.playing_ = false;
        output_->Stop(source.voice_);
    }
    // The last source fills the gap, so removal needs no search: with A, B, C registered, removing
    // A leaves C, B and C's index_ becomes 0. The order of sources_ therefore carries no meaning.
    sources_[source.index_] = sources_.back();
    sources_[source.index_]->index_ = source.index_;
    sources_.pop_back();
    source.system_ = nullptr;
}

void AudioSystem::Start(AudioSource& source, const AudioClip& clip) {
    PlayedSound sound;
    sound.clip = clip.Name();
    sound.objectName = source.GetGameObject().Name();
    sound.time = engine_.GetClock().GameTime();
    sound.settings = source.Settings();
    Start(source.voice_, clip, sound);
}

void AudioSystem::Stop(AudioSource& source) {
    output_->Stop(source.voice_);
}

// The output gets a scaled copy while Played reports the volume asked for: 0.5 at an effects
// volume of 0.4 starts at 0.2 but is announced as 0.5.
void AudioSystem::Start(AudioOutput::VoiceId voice, const AudioClip& clip, const PlayedSound& sound) {
    PlayedSound heard = sound;
    heard.settings.volume *= effectsVolume_;
    output_->Start(voice, clip, heard);
    Played.Raise(sound);
}

void AudioSystem::SetBusVolume(std::string_view bus, float volume) {
    // The negated test also catches NaN, which fails both comparisons. NaN has its own case below
    // because std::clamp would hand it back unchanged.
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        DebugLog::Warning("volume {} of \"{}\" is outside 0..1; clamped", volume, bus);
        volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    }
    if (bus == kEffectsBus) {
        effectsVolume_ = volume;
    } else if (bus == kMusicBus) {
        musicVolume_ = volume;
    } else {
        DebugLog::Warning("no sound bus \"{}\"; the buses are \"{}\" and \"{}\"", bus, kEffectsBus,
                          kMusicBus);
    }
}

// An unknown bus reads as 0, which silences whatever multiplies by it.
float AudioSystem::BusVolume(std::string_view bus) const {
    if (bus == kEffectsBus) return effectsVolume_;
    if (bus == kMusicBus) return musicVolume_;
    return 0.0f;
}

}  // namespace bw
