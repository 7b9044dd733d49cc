#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/MusicChange.hpp"
#include "engine/events/Event.hpp"
#include "engine/object/EngineSystem.hpp"

namespace bw {

class AudioSystem;
class Engine;
class MusicStreamer;

// One clip of a channel and the volume (0..1) it plays at.
struct MusicLayer {
    std::string clip;
    float volume = 1;
};

// Music and ambience: streamed Ogg Vorbis files (NAME.ogg in the audio system's clip folder) played
// on named channels. A channel plays one piece, made of layers that start together and run in step
// (a tune and the part laid over it when things get tense); each layer fades on its own, the
// channel can be ducked under a popup, and it is heard on a bus of the audio system ("music" or
// "effects"), whose volume the settings set. It outlives scene loads. Get it with
// MusicPlayer::Of(engine).
//
// Fades run on unscaled time and hold, like the sound itself, while the time scale is 0. Decoding
// happens on a worker thread, and only for an output that plays streams: with the null output
// (headless runs) nothing is read or decoded, but every change is still announced on Changed.
class MusicPlayer final : public EngineSystem {
public:
    explicit MusicPlayer(Engine& engine);
    ~MusicPlayer() override;
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;
    static MusicPlayer& Of(Engine& engine);

    // Plays `layers` on `channel`, fading each in from silence over `fade` seconds; what the channel
    // played fades out over the same time. A channel that already loops the same clips on the same
    // bus goes on where it is and only fades to the new volumes (a level reloaded keeps its tune).
    // A clip with no file is said once and stays silent (its changes are still announced).
    void Play(std::string_view channel, std::string_view bus, std::vector<MusicLayer> layers, bool loop,
              double fade);
    // Fades the layer `clip` of `channel` to `volume` over `seconds` (0: at once). Nothing is
    // announced when it already heads there.
    void Fade(std::string_view channel, std::string_view clip, float volume, double seconds);
    // Fades the whole channel out over `seconds` and lets it go.
    void Stop(std::string_view channel, double seconds);
    // Scales the whole channel by `factor` (1: not ducked), reached over `seconds`.
    void Duck(std::string_view channel, float factor, double seconds);

    // Whether the channel plays something that is not fading out or over.
    bool Playing(std::string_view channel) const;
    // The clips of the channel's layers, in order; empty when it plays nothing.
    std::vector<std::string> Clips(std::string_view channel) const;
    // The layer's volume now, before ducking and the bus (0 when there is no such layer).
    float Volume(std::string_view channel, std::string_view clip) const;
    // What is heard of the layer now: its volume × the channel's duck × its bus's volume.
    float Gain(std::string_view channel, std::string_view clip) const;

    Event<const MusicChange&> Changed;

    // Fades advance at the start of a frame; gains go to the output at its end.
    void EarlyUpdate() override;
    void Render() override;

private:
    struct Ramp {
        float value = 0, from = 0, target = 0;
        double elapsed = 0, length = 0;
        bool moving = false;
        void To(float to, double seconds);
        // True on the step it arrives.
        bool Advance(double dt);
    };
    struct Layer {
        std::string clip;
        Ramp volume;
        AudioOutput::VoiceId voice = 0;
        bool streaming = false;
    };
    struct Channel {
        std::string name;
        std::string bus;
        bool loop = false;
        std::vector<Layer> layers;
        Ramp duck;
        bool stopping = false;
    };

    Channel* Find(std::string_view channel);
    const Channel* Find(std::string_view channel) const;
    Layer* FindLayer(Channel& channel, std::string_view clip);
    void StartStreams(Channel& channel);
    void StopStreams(Channel& channel);
    void Retire(Channel channel, double seconds);
    float GainOf(const Channel& channel, const Layer& layer) const;
    void Announce(const Channel& channel, const std::string& clip, const char* action, float volume,
                  double seconds);

    Engine& engine_;
    AudioSystem& audio_;
    AudioOutput* output_ = nullptr;  // the output the streams were started on
    std::unique_ptr<MusicStreamer> streamer_;
    std::vector<Channel> channels_;
    std::vector<Channel> retiring_;  // fading out after a Stop or a new piece
    std::vector<std::string> missing_;
    bool paused_ = false;
};

}  // namespace bw
