#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/PlayedSound.hpp"
#include "engine/events/Event.hpp"
#include "engine/object/EngineSystem.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class AudioSource;
class Engine;
class GameObject;
class NullAudioOutput;

// The engine's sound: the clips (WAV files in the clip folder, read on first use), the output, the
// listener, and the audio sources that are enabled. Get it with engine.GetOrAddSystem<AudioSystem>().
//
// The output is chosen when the system is made: the null output (which records what played) in
// headless runs, otherwise OpenAL Soft on the default device, and the null output again when no
// device can be opened. Sound never stops the game.
class AudioSystem final : public EngineSystem {
public:
    using OutputOpener = std::function<std::unique_ptr<AudioOutput>()>;

    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    // The engine's audio system, made on first use (same as engine.GetOrAddSystem<AudioSystem>()).
    static AudioSystem& Of(Engine& engine);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Headless runs play no sound: true after SetHeadless(true) or with BW_HEADLESS=1 in the
    // environment. Read when a system is made.
    static void SetHeadless(bool headless);
    static bool Headless();
    // The null output when headless or when `openDevice` gives nothing (logged in one line).
    static std::unique_ptr<AudioOutput> ChooseOutput(bool headless, const OutputOpener& openDevice);
    // The OpenAL output on the default device, or null.
    static std::unique_ptr<AudioOutput> OpenDefaultDevice();

    AudioOutput& Output() { return *output_; }
    // The null output's record of what played, while the null output is in use.
    const NullAudioOutput* Recorder() const;
    // Replaces the output; sounds playing on the old one stop.
    void UseOutput(std::unique_ptr<AudioOutput> output);

    // Folder of NAME.wav files; the build generates it (tools/soundgen). Changing it forgets the
    // clips read so far (sounds playing go on).
    void SetClipFolder(std::filesystem::path folder);
    const std::filesystem::path& ClipFolder() const { return clipFolder_; }
    // The clip NAME, read on first use. A name with no good file logs one error and gives null.
    const AudioClip* FindClip(std::string_view name);
    // A clip made in code; it takes the place of a file of the same name.
    const AudioClip& AddClip(AudioClip clip);

    // The object whose position and facing hear the sounds. Without one the main camera hears
    // them, else the fallback object (the front end names the player character); with none of
    // these the listener stays where it was (at the origin, facing +z, at first).
    void SetListener(GameObject* listener);
    GameObject* Listener() const;
    void SetFallbackListener(GameObject* listener);
    // Who hears the sounds this frame, by the order above; nullptr for nobody.
    GameObject* HearingObject() const;

    // Volume (0..1) of a group of sounds: every sound of the game plays on the effects bus; the
    // music player's channels name their bus (music on "music", ambience on "effects").
    static constexpr std::string_view kEffectsBus = "effects";
    static constexpr std::string_view kMusicBus = "music";
    void SetBusVolume(std::string_view bus, float volume);
    float BusVolume(std::string_view bus) const;

    // A voice id no sound has used yet (the music player's streams share the output's voices).
    AudioOutput::VoiceId NewVoice() { return nextVoice_++; }

    // Whether the output holds its sounds: from the frame the time scale is 0 until it is not.
    bool Paused() const { return paused_; }

    // A sound that belongs to no object (it outlives whatever caused it, e.g. a pickup that is
    // destroyed). Returns false when the clip is missing.
    bool PlayAtPoint(std::string_view clip, const glm::vec3& position, float volume = 1,
                     std::string_view objectName = {});

    // Every sound started, whatever the output (headless traces listen here).
    Event<const PlayedSound&> Played;

    // Positions of playing sounds and of the listener go to the output once per frame.
    void Render() override;

private:
    friend class AudioSource;
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Start(AudioSource& source, const AudioClip& clip);
    void Stop(AudioSource& source);
    void Start(AudioOutput::VoiceId voice, const AudioClip& clip, const PlayedSound& sound);

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Engine& engine_;
    std::unique_ptr<AudioOutput> output_;
    std::filesystem::path clipFolder_;
    struct ClipEntry {
        std::unique_ptr<AudioClip> clip;  // null: the name has no good file (logged once)
        bool madeInCode = false;
    };
    std::unordered_map<std::string, ClipEntry, NameHash, std::equal_to<>> clips_;
    std::vector<AudioSource*> sources_;  // enabled sources; each removes itself when disabled
    Ref<GameObject> listener_;
    Ref<GameObject> fallbackListener_;
    bool paused_ = false;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    AudioOutput::VoiceId nextVoice_ = 1;
};

}  // namespace bw
