#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/MusicPlayer.hpp"
#include "engine/audio/MusicStream.hpp"
#include "engine/audio/NullAudioOutput.hpp"
#include "engine/log/LogCapture.hpp"
#include "engine/object/Engine.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// An output that plays streams and writes down what it was asked to do with them.
struct StreamJournal {
    // One inner list per call, so a test can tell two layers started together from two started one
    // after the other.
    std::vector<std::vector<std::string>> starts;  // files of each StartStreams call
    // Entries stay after a stream is stopped, so its name and last gain can still be looked up.
    std::map<AudioOutput::VoiceId, std::string> files;
    std::map<AudioOutput::VoiceId, float> gains;
    std::vector<std::string> stopped;
    // Filled by the tests: putting a voice in here makes the output report that its stream has
    // played out.
    std::set<AudioOutput::VoiceId> finished;
    std::vector<std::shared_ptr<MusicStream>> streams;
};

// Keeps no state of its own. The output is handed over to the audio system, so what it records
// goes into a journal the test still holds.
class StreamingOutput final : public AudioOutput {
public:
    explicit StreamingOutput(StreamJournal& j) : j_(j) {}
    std::string_view Name() const override { return "streaming"; }
    void Start(VoiceId, const AudioClip&, const PlayedSound&) override {}
    void Stop(VoiceId) override {}
    void Update(VoiceId, const VoiceSettings&) override {}
    void SetListener(const glm::vec3&, const glm::vec3&, const glm::vec3&) override {}
    void SetPaused(bool) override {}
    // Answers true so that music reaches StartStreams; the sound calls above are left empty
    // because these tests play music alone.
    bool PlaysStreams() const override { return true; }
    void StartStreams(std::span<const StreamStart> streams) override {
        std::vector<std::string> names;
        for (const StreamStart& s : streams) {
            // Cuts the path after its last slash, so expectations do not depend on the sounds
            // directory: "dir/music_win.ogg" becomes "music_win.ogg".
            const std::string file = s.stream->Path().substr(s.stream->Path().rfind('/') + 1);
            names.push_back(file);
            j_.files[s.voice] = file;
            j_.gains[s.voice] = s.gain;
            j_.streams.push_back(s.stream);
        }
        j_.starts.push_back(names);
    }
    void SetStreamGain(VoiceId voice, float gain) override { j_.gains[voice] = gain; }
    void StopStream(VoiceId voice) override { j_.stopped.push_back(j_.files[voice]); }
    bool StreamFinished(VoiceId voice) const override { return j_.finished.contains(voice); }

private:
    StreamJournal& j_;
};

class MusicPlayerTest : public ::testing::Test {
protected:
    StreamJournal journal;  // outlives the engine, whose music player stops its streams at the end
    // Must come before the two references below, which are taken from it as the members are
    // initialised in order.
    Engine engine;
    AudioSystem& audio = AudioSystem::Of(engine);
    MusicPlayer& music = MusicPlayer::Of(engine);
    std::vector<std::string> changes;

    // The output is swapped in before any test plays something, so no start is missed by the
    // journal.
    void SetUp() override {
        audio.UseOutput(std::make_unique<StreamingOutput>(journal));
        music.Changed.Add([this](const MusicChange& c) {
            // Time, channel, clip, action, volume, seconds. A change to a whole channel has an
            // empty clip, which leaves two spaces in a row, as in "1.000 music  duck 0.40 0.00".
            changes.push_back(fmt::format("{:.3f} {} {} {} {:.2f} {:.2f}", engine.GetClock().UnscaledTime(),
                                          c.channel, c.clip, c.action, c.volume, c.seconds));
        });
    }
    // Ticks of a sixtieth of a second, so 30 frames are half a second of unscaled time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
    }
    // Last gain given to the file's voice, or -1 if the file was never started; the tests set no
    // negative gain, so -1 cannot pass for one. If a file was started twice, the lowest voice id
    // wins.
    float HeardGain(const std::string& file) const {
        for (const auto& [voice, name] : journal.files)
            if (name == file) return journal.gains.at(voice);
        return -1;
    }
    AudioOutput::VoiceId VoiceOf(const std::string& file) const {
        for (const auto& [voice, name] : journal.files)
            if (name == file) return voice;
        return 0;
    }
};

TEST_F(MusicPlayerTest, LayersStartTogetherAndAreHeardAtTheirVolumeTimesTheDuckTimesTheBus) {
    audio.SetBusVolume(AudioSystem::kMusicBus, 0.5f);
    music.Play("music", AudioSystem::kMusicBus, {{"music_level", 1.0f}, {"music_tension", 0.0f}}, true, 1.0);
    ASSERT_THAT(journal.starts, ElementsAre(ElementsAre("music_level.ogg", "music_tension.ogg")))
        << "one start for both layers, so they run in step";
    Frames(30);
    EXPECT_NEAR(music.Volume("music", "music_level"), 0.5f, 1e-4) << "half-way through a linear fade-in";
    // Layer volume 0.5 halfway through the fade, no duck, bus at 0.5: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(HeardGain("music_level.ogg"), 0.25f, 1e-4);
    Frames(30);
    music.Fade("music", "music_tension", 1.0f, 1.0);
    // Zero seconds puts the duck in force at once, and it covers the whole channel, so its line
    // below names no clip.
    music.Duck("music", 0.4f, 0.0);
    Frames(60);
    EXPECT_NEAR(HeardGain("music_tension.ogg"), 1.0f * 0.4f * 0.5f, 1e-4);
    audio.SetBusVolume(AudioSystem::kMusicBus, 0.0f);
    Frames(1);
    EXPECT_EQ(HeardGain("music_level.ogg"), 0.0f) << "a muted bus silences the music at once";
    EXPECT_THAT(
        changes,
        ElementsAre("0.000 music music_level play 1.00 1.00", "0.000 music music_tension play 0.00 1.00",
                    "1.000 music music_level faded 1.00 0.00", "1.000 music music_tension faded 0.00 0.00",
                    "1.000 music music_tension fade 1.00 1.00", "1.000 music  duck 0.40 0.00",
                    "2.000 music music_tension faded 1.00 0.00"));
}

// Asking for the looping layers already playing only moves their volumes, while a different set of
// clips starts new streams and stops the old ones once they have faded.
TEST_F(MusicPlayerTest, TheSameLoopAgainGoesOnWhereItIsAndANewPieceFadesTheOldOneOut) {
    music.Play("music", AudioSystem::kMusicBus, {{"music_level", 1.0f}, {"music_tension", 1.0f}}, true, 0);
    Frames(10);
    music.Play("music", AudioSystem::kMusicBus, {{"music_level", 1.0f}, {"music_tension", 0.0f}}, true, 0.5);
    EXPECT_EQ(journal.starts.size(), 1u) << "a reloaded level keeps its tune";
    Frames(30);
    EXPECT_EQ(music.Volume("music", "music_tension"), 0.0f);
    // Drops the lines of the first piece; the clock now stands at 40 frames, hence the 0.667
    // below.
    changes.clear();
    music.Play("music", AudioSystem::kMusicBus, {{"music_menu", 1.0f}}, true, 0.5);
    EXPECT_EQ(journal.starts.size(), 2u);
    // The fading piece no longer counts among the channel's clips, although it is still heard.
    EXPECT_THAT(music.Clips("music"), ElementsAre("music_menu"));
    Frames(15);
    EXPECT_NEAR(HeardGain("music_level.ogg"), 0.5f, 1e-4) << "the old tune fades while the new one comes in";
    EXPECT_NEAR(HeardGain("music_menu.ogg"), 0.5f, 1e-4);
    EXPECT_TRUE(journal.stopped.empty());
    Frames(15);
    EXPECT_THAT(journal.stopped, ElementsAre("music_level.ogg", "music_tension.ogg"));
    // The old piece's stop is announced before the new play, and its stopped line comes when the
    // half-second fade is over: 0.667 + 0.5 = 1.167.
    EXPECT_THAT(changes,
                ElementsAre("0.667 music  stop 0.00 0.50", "0.667 music music_menu play 1.00 0.50",
                            "1.167 music music_menu faded 1.00 0.00", "1.167 music  stopped 0.00 0.00"));
}

TEST_F(MusicPlayerTest, TimeScaleZeroHoldsTheFadesUntilItIsLifted) {
    music.Play("ambience", AudioSystem::kEffectsBus, {{"ambience_room", 0.8f}}, true, 1.0);
    Frames(30);
    engine.GetClock().SetTimeScale(0);
    Frames(120);
    // One frame of this fade is 0.8 / 60 = 0.0133, so the tolerance allows about one frame of
    // drift but not the 120 paused ones.
    EXPECT_NEAR(music.Volume("ambience", "ambience_room"), 0.4f, 0.015f) << "no fading while paused";
    engine.GetClock().SetTimeScale(1);
    // The fade has 30 frames to go; one more gives room for a frame's difference around the pause,
    // and the volume must then rest exactly on its target.
    Frames(31);
    EXPECT_FLOAT_EQ(music.Volume("ambience", "ambience_room"), 0.8f);
    EXPECT_THAT(changes, ElementsAre(HasSubstr("play"), HasSubstr(" pause "), HasSubstr(" resume "),
                                     HasSubstr("faded")));
}

TEST_F(MusicPlayerTest, APhraseIsOverWhenItsStreamHasPlayedOut) {
    music.Play("results", AudioSystem::kMusicBus, {{"music_win", 1.0f}}, false, 0);
    Frames(5);
    EXPECT_TRUE(music.Playing("results"));
    // Plays the part of an output whose stream has run dry; the player notices on the next frame
    // and stops the voice itself.
    journal.finished.insert(VoiceOf("music_win.ogg"));
    Frames(1);
    EXPECT_FALSE(music.Playing("results"));
    EXPECT_THAT(journal.stopped, ElementsAre("music_win.ogg"));
    EXPECT_THAT(changes.back(), HasSubstr("results  ended"));
}

// Not looping, so the second Play starts the piece afresh and would give the missing clip a second
// chance to be logged.
TEST_F(MusicPlayerTest, AClipWithNoFileIsSaidOnceAndItsLayerStillFollowsTheMusic) {
    LogCapture log;
    for (int i = 0; i < 2; ++i)
        music.Play("music", AudioSystem::kMusicBus, {{"no_such_tune", 1.0f}, {"music_level", 1.0f}}, false,
                   0);
    std::size_t said = 0;
    for (const std::string& line : log.Lines()) said += line.find("no_such_tune") != std::string::npos;
    EXPECT_EQ(said, 1u);
    ASSERT_EQ(journal.starts.size(), 2u);
    // The layer without a file is left out of the start but stays in the channel, so it can still
    // be faded below.
    EXPECT_THAT(journal.starts[0], ElementsAre("music_level.ogg"));
    music.Fade("music", "no_such_tune", 0.5f, 0);
    EXPECT_EQ(music.Volume("music", "no_such_tune"), 0.5f);
}

TEST(MusicPlayerNullOutputTest, TheNullOutputDecodesNothingButEveryChangeIsAnnounced) {
    Engine engine;
    AudioSystem::Of(engine).UseOutput(std::make_unique<NullAudioOutput>());
    MusicPlayer& music = MusicPlayer::Of(engine);
    std::vector<std::string> actions;
    music.Changed.Add([&](const MusicChange& c) { actions.push_back(c.clip + " " + c.action); });
    music.Play("music", AudioSystem::kMusicBus, {{"music_level", 1.0f}}, true, 0.1);
    // Ten frames are 0.167 s, past the 0.1 s fade-in, so "faded" has come before the stop.
    for (int i = 0; i < 10; ++i) engine.Tick(1.0 / 60);
    // With no fade-out both "stop" and "stopped" are announced within the call, without another
    // tick.
    music.Stop("music", 0);
    EXPECT_THAT(actions, ElementsAre("music_level play", "music_level faded", " stop", " stopped"));
    EXPECT_FALSE(music.Playing("music"));
}

}  // namespace
}  // namespace bw::test
