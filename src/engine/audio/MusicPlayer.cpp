/*
 * Plays layered music on named channels and fades it. Play opens the streams; Play, Fade, Duck and
 * Stop set ramps, which EarlyUpdate advances and Render turns into gains for the output. A
 * replaced or stopped channel moves from channels_ to retiring_ while it fades, so its name is
 * free at once. The ramps run whether or not the output plays streams, so fades are announced
 * either way. Render also lets go of finished channels and restarts the pieces when the output was
 * swapped.
 */
#include "engine/audio/MusicPlayer.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/MusicStreamer.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"

namespace bw {

namespace {

float Clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// Starts from the present value, so turning a fade round makes no jump: at 0.6, To(1, 2) passes
// 0.8 after one second. With no length the value is set at once, yet moving stays true until the
// next Advance, which reports the arrival.
void MusicPlayer::Ramp::To(float to, double seconds) {
    from = value;
    target = to;
    elapsed = 0;
    length = seconds > 0 ? seconds : 0;
    moving = true;
    if (length == 0) value = to;
}

bool MusicPlayer::Ramp::Advance(double dt) {
    if (!moving) return false;
    elapsed += dt;
    // (Frames of 1/60 s add up to a little less than a whole second.)
    if (elapsed >= length - 1e-7) {
        // Taking the target itself leaves no rounding error. A ramp of zero length ends here too,
        // which keeps the division below from dividing by 0.
        value = target;
        moving = false;
        return true;
    }
    value = from + (target - from) * static_cast<float>(elapsed / length);
    return false;
}

MusicPlayer::MusicPlayer(Engine& engine) : engine_(engine), audio_(AudioSystem::Of(engine)) {}

// Reaches the output through audio_, so the audio system has to outlive the player while channels
// remain.
MusicPlayer::~MusicPlayer() {
    for (Channel& c : channels_) StopStreams(c);
    for (Channel& c : retiring_) StopStreams(c);
}

MusicPlayer& MusicPlayer::Of(Engine& engine) {
    return engine.GetOrAddSystem<MusicPlayer>();
}

MusicPlayer::Channel* MusicPlayer::Find(std::string_view channel) {
    for (Channel& c : channels_)
        if (c.name == channel) return &c;
    return nullptr;
}

const MusicPlayer::Channel* MusicPlayer::Find(std::string_view channel) const {
    return const_cast<MusicPlayer*>(this)->Find(channel);
}

MusicPlayer::Layer* MusicPlayer::FindLayer(Channel& channel, std::string_view clip) {
    for (Layer& l : channel.layers)
        if (l.clip == clip) return &l;
    return nullptr;
}

void MusicPlayer::Announce(const Channel& channel, const std::string& clip, const char* action, float volume,
                           double seconds) {
    Changed.Raise(MusicChange{channel.name, clip, action, volume, seconds});
}

void MusicPlayer::Play(std::string_view channel, std::string_view bus, std::vector<MusicLayer> layers,
                       bool loop, double fade) {
    if (bus != AudioSystem::kMusicBus && bus != AudioSystem::kEffectsBus) {
        DebugLog::Warning("Music: no sound bus \"{}\" for channel \"{}\"; it plays on \"{}\"", bus, channel,
                          AudioSystem::kMusicBus);
        bus = AudioSystem::kMusicBus;
    }
    if (Channel* current = Find(channel)) {
        // Only looping pieces with the same clips in the same order carry on; a piece that plays
        // once starts afresh even when its clips match.
        const bool same = current->loop && loop && current->bus == bus &&
                          current->layers.size() == layers.size() &&
                          std::equal(layers.begin(), layers.end(), current->layers.begin(),
                                     [](const MusicLayer& a, const Layer& b) { return a.clip == b.clip; });
        if (same) {
            for (const MusicLayer& l : layers) Fade(channel, l.clip, l.volume, fade);
            return;
        }
        // Moved out before the erase, which shifts later channels into this slot. Retiring comes
        // before the new piece is set up, so "stop" is announced ahead of "play".
        Channel old = std::move(*current);
        channels_.erase(channels_.begin() + (current - channels_.data()));
        Retire(std::move(old), fade);
    }
    Channel c;
    c.name = std::string(channel);
    c.bus = std::string(bus);
    c.loop = loop;
    // A Ramp starts at 0, which as a factor of the gain would mute the channel. A duck on the old
    // piece is not carried over.
    c.duck.value = 1;
    for (MusicLayer& l : layers) {
        Layer layer;
        layer.clip = std::move(l.clip);
        layer.volume.To(Clamp01(l.volume), fade);
        c.layers.push_back(std::move(layer));
    }
    for (const Layer& l : c.layers) Announce(c, l.clip, "play", l.volume.target, fade > 0 ? fade : 0);
    StartStreams(c);
    channels_.push_back(std::move(c));
}

void MusicPlayer::Fade(std::string_view channel, std::string_view clip, float volume, double seconds) {
    Channel* c = Find(channel);
    if (c == nullptr) return;
    Layer* l = FindLayer(*c, clip);
    if (l == nullptr) return;
    volume = Clamp01(volume);
    // A repeat of the same target is dropped, because To would restart the ramp: called every
    // frame, it would keep putting off the fade's end.
    if (l->volume.target == volume && (l->volume.moving || l->volume.value == volume)) return;
    l->volume.To(volume, seconds);
    Announce(*c, l->clip, "fade", volume, seconds > 0 ? seconds : 0);
    if (!l->volume.moving) Announce(*c, l->clip, "faded", volume, 0);
}

void MusicPlayer::Stop(std::string_view channel, double seconds) {
    Channel* c = Find(channel);
    if (c == nullptr) return;
    Channel old = std::move(*c);
    channels_.erase(channels_.begin() + (c - channels_.data()));
    Retire(std::move(old), seconds);
}

void MusicPlayer::Duck(std::string_view channel, float factor, double seconds) {
    Channel* c = Find(channel);
    if (c == nullptr) return;
    factor = Clamp01(factor);
    // The target alone does not tell: a new channel has duck value 1 and target 0 without moving,
    // and a first Duck to 0 must still go through.
    if (c->duck.target == factor && (c->duck.moving || c->duck.value == factor)) return;
    c->duck.To(factor, seconds);
    Announce(*c, {}, "duck", factor, seconds > 0 ? seconds : 0);
}

// Takes a channel already removed from channels_. With time to fade it waits in retiring_ until
// Render finds its ramps at rest; otherwise it is stopped and announced as "stopped" right here.
void MusicPlayer::Retire(Channel channel, double seconds) {
    Announce(channel, {}, "stop", 0, seconds > 0 ? seconds : 0);
    channel.stopping = true;
    for (Layer& l : channel.layers) l.volume.To(0, seconds);
    if (seconds > 0) {
        retiring_.push_back(std::move(channel));
        return;
    }
    StopStreams(channel);
    Announce(channel, {}, "stopped", 0, 0);
}

bool MusicPlayer::Playing(std::string_view channel) const {
    return Find(channel) != nullptr;
}

std::vector<std::string> MusicPlayer::Clips(std::string_view channel) const {
    std::vector<std::string> clips;
    if (const Channel* c = Find(channel))
        for (const Layer& l : c->layers) clips.push_back(l.clip);
    return clips;
}

float MusicPlayer::Volume(std::string_view channel, std::string_view clip) const {
    Channel* c = const_cast<MusicPlayer*>(this)->Find(channel);
    if (c == nullptr) return 0;
    const Layer* l = const_cast<MusicPlayer*>(this)->FindLayer(*c, clip);
    return l != nullptr ? l->volume.value : 0.0f;
}

float MusicPlayer::Gain(std::string_view channel, std::string_view clip) const {
    Channel* c = const_cast<MusicPlayer*>(this)->Find(channel);
    if (c == nullptr) return 0;
    const Layer* l = const_cast<MusicPlayer*>(this)->FindLayer(*c, clip);
    return l != nullptr ? GainOf(*c, *l) : 0.0f;
}

// A volume of 0.8, a duck of 0.5 and a bus at 0.5 give 0.2. The bus is read on each call, so a
// changed setting is picked up at the next Render.
float MusicPlayer::GainOf(const Channel& channel, const Layer& layer) const {
    return layer.volume.value * channel.duck.value * audio_.BusVolume(channel.bus);
}

void MusicPlayer::StartStreams(Channel& channel) {
    AudioOutput& output = audio_.Output();
    // Recorded even for an output without streams, so that Render notices a later swap to one that
    // plays them.
    output_ = &output;
    if (!output.PlaysStreams()) return;
    if (streamer_ == nullptr) streamer_ = std::make_unique<MusicStreamer>();
    std::vector<AudioOutput::StreamStart> starts;
    for (Layer& l : channel.layers) {
        const std::filesystem::path path = audio_.ClipFolder() / (l.clip + ".ogg");
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            if (std::find(missing_.begin(), missing_.end(), l.clip) == missing_.end()) {
                DebugLog::Error(
                    "Music: no clip \"{}\": there is no file {} (music is made by tools/soundgen)", l.clip,
                    path.string());
                missing_.push_back(l.clip);
            }
            continue;
        }
        l.voice = audio_.NewVoice();
        l.streaming = true;
        starts.push_back({l.voice, streamer_->Open(path.string(), channel.loop), GainOf(channel, l)});
    }
    // One call hands over all the layers so they can start in step, each at its present gain,
    // which is 0 for a layer fading in.
    if (!starts.empty()) output.StartStreams(starts);
}

void MusicPlayer::StopStreams(Channel& channel) {
    // An output that has been replaced took its streams with it.
    AudioOutput* output = &audio_.Output() == output_ ? output_ : nullptr;
    for (Layer& l : channel.layers) {
        if (l.streaming && output != nullptr) output->StopStream(l.voice);
        l.streaming = false;
    }
}

void MusicPlayer::EarlyUpdate() {
    // At the start of the frame, before any Update: a fade started during a frame's Update has
    // run for nothing in that frame and for one frame's time in the next.
    const Clock& clock = engine_.GetClock();
    // Unscaled time keeps a two-second fade at two seconds in slow motion. A step of 0 still lets
    // a ramp of zero length arrive.
    const double dt = clock.TimeScale() == 0.0 ? 0.0 : clock.UnscaledDeltaTime();
    for (Channel& c : channels_) {
        c.duck.Advance(dt);
        for (Layer& l : c.layers)
            if (l.volume.Advance(dt)) Announce(c, l.clip, "faded", l.volume.value, 0);
    }
    // Retiring layers fade without announcing "faded", and their duck is not advanced: it holds
    // the factor it had when the channel was let go.
    for (Channel& c : retiring_)
        for (Layer& l : c.layers) l.volume.Advance(dt);
}

void MusicPlayer::Render() {
    AudioOutput& output = audio_.Output();
    // Done before gains are sent, since restarting gives the layers new voices. Retiring channels
    // are not restarted; they run out their fade unheard.
    if (&output != output_ && output_ != nullptr) {
        // A new output: the old one took its streams with it; the pieces start again on this one.
        for (Channel& c : channels_)
            for (Layer& l : c.layers) l.streaming = false;
        for (Channel& c : retiring_)
            for (Layer& l : c.layers) l.streaming = false;
        output_ = &output;
        for (Channel& c : channels_) StartStreams(c);
    }
    if (audio_.Paused() != paused_) {
        paused_ = audio_.Paused();
        // The new state is noted even with no channels, so music begun during a pause gets no late
        // "pause".
        if (!channels_.empty() || !retiring_.empty())
            Changed.Raise(MusicChange{{}, {}, paused_ ? "pause" : "resume", 0, 0});
    }
    for (std::size_t i = 0; i < channels_.size();) {
        Channel& c = channels_[i];
        for (const Layer& l : c.layers)
            if (l.streaming) output.SetStreamGain(l.voice, GainOf(c, l));
        // A piece that does not loop is over once every layer that streams has played out.
        const bool ended = !c.loop && std::any_of(c.layers.begin(), c.layers.end(), [](const Layer& l) {
            // Without this test a channel with no streaming layer would end at once, as the second
            // test passes layers that do not stream. Such a channel stays until it is stopped or
            // replaced.
            return l.streaming;
        }) && std::all_of(c.layers.begin(), c.layers.end(), [&](const Layer& l) {
            return !l.streaming || output.StreamFinished(l.voice);
        });
        if (!ended) {
            ++i;
            continue;
        }
        Announce(c, {}, "ended", 0, 0);
        StopStreams(c);
        // The next channel slides into slot i, so i is not advanced.
        channels_.erase(channels_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (std::size_t i = 0; i < retiring_.size();) {
        Channel& c = retiring_[i];
        // Judged by the ramps, not the streams, so "stopped" also comes when nothing streams.
        bool silent = true;
        for (Layer& l : c.layers) {
            if (l.volume.moving) silent = false;
            if (l.streaming) output.SetStreamGain(l.voice, GainOf(c, l));
        }
        if (!silent) {
            ++i;
            continue;
        }
        StopStreams(c);
        Announce(c, {}, "stopped", 0, 0);
        retiring_.erase(retiring_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace bw
