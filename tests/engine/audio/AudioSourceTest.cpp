/*
 * Checks how an AudioSource plays, restarts, changes pitch and stops, with a NullAudioOutput in
 * place of a sound device. The tests read what was played in two ways: from the recorder behind
 * Played(), and from the Played event, which fills raised. Time passes through engine ticks of
 * 1/60 s, so the length of a sound is measured by counting frames until IsPlaying turns false.
 * Warnings and errors are counted through a LogCapture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioOutput.hpp"
#include "engine/log/LogCapture.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/ManualClock.hpp"

namespace bw::test {
namespace {

using ::testing::HasSubstr;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio.UseOutput(std::make_unique<NullAudioOutput>());
        // Half a second at pitch 1.
        audio.AddClip(AudioClip("beep", 1000, std::vector<std::int16_t>(500, 1000)));
        // The callback holds a pointer to this fixture and writes to raised, so both must be alive
        // whenever a sound is played.
        audio.Played.Add([this](const PlayedSound& sound) { raised.push_back(sound); });
    }
    AudioSource& Make(const char* name = "speaker") {
        AudioSource& source = engine.CreateGameObject(name).AddComponent<AudioSource>();
        source.SetClip("beep");
        return source;
    }
    // Recorder() is used unchecked, which relies on the null output that SetUp has put in.
    const PlayedHistory& Played() const { return audio.Recorder()->Played(); }
    // Frames of 1/60 s until the source stops playing (a limit of 1000).
    int FramesPlaying(AudioSource& source) {
        // The limit keeps a looping source from hanging the test, so a result of 1000 means that
        // it was still playing.
        int frames = 0;
        while (source.IsPlaying() && frames < 1000) {
            engine.Tick(clock);
            ++frames;
        }
        return frames;
    }
    std::vector<std::string> Lines(DebugLog::Level level) const {
        std::vector<std::string> out;
        for (const auto& e : log.Entries())
            if (e.level == level) out.push_back(e.text);
        return out;
    }

    Engine engine;
    ManualClock clock;
    // Declared ahead of audio, so messages logged while the audio system is being added are
    // captured too.
    LogCapture log;
    AudioSystem& audio = engine.GetOrAddSystem<AudioSystem>();
    std::vector<PlayedSound> raised;
};

// Volume is held between 0 and 1 without a word. Pitch is held between 0.01 and 3, and a value of
// zero or below also logs one warning, while one that is too high does not.
TEST_F(AudioSourceTest, ThePlayRecordCarriesClipObjectTimeAndTheClampedVolumeAndPitch) {
    struct Case {
        float volume, pitch;
        float heardVolume, heardPitch;
        bool warns;
    };
    const Case cases[] = {
        {0.5f, 1.0f, 0.5f, 1.0f, false}, {2.0f, 1.0f, 1.0f, 1.0f, false},  {-1.0f, 1.0f, 0.0f, 1.0f, false},
        {1.0f, 0.0f, 1.0f, 0.01f, true}, {1.0f, -2.0f, 1.0f, 0.01f, true}, {1.0f, 5.0f, 1.0f, 3.0f, false},
    };
    // Three frames move the game time off zero, so that the check of last.time below can tell a
    // real time from an unset one.
    for (int i = 0; i < 3; ++i) engine.Tick(clock);
    AudioSource& source = Make();
    for (const Case& c : cases) {
        const std::size_t warnings = Lines(DebugLog::Level::Warning).size();
        source.SetVolume(c.volume);
        source.SetPitch(c.pitch);
        source.Play();
        ASSERT_FALSE(Played().empty());
        const PlayedSound& last = Played().back();
        EXPECT_EQ(last.clip, "beep");
        EXPECT_EQ(last.objectName, "speaker");
        EXPECT_DOUBLE_EQ(last.time, engine.GetClock().GameTime());
        EXPECT_FLOAT_EQ(last.settings.volume, c.heardVolume) << c.volume;
        EXPECT_FLOAT_EQ(last.settings.pitch, c.heardPitch) << c.pitch;
        EXPECT_EQ(Lines(DebugLog::Level::Warning).size(), warnings + (c.warns ? 1 : 0)) << c.pitch;
    }
    // Each Play on the same source adds a record of its own, although the earlier sound has not
    // finished. The event was raised just as often.
    EXPECT_EQ(Played().size(), std::size(cases));
    ASSERT_EQ(raised.size(), std::size(cases));
    EXPECT_EQ(raised.back().clip, "beep");
}

// The fields are written directly, as a scene loader would, and so pass by the setters and their
// checks. They are corrected by the time EndConstruction returns.
TEST_F(AudioSourceTest, SceneFieldsAreBroughtIntoRangeWhenTheSourceWakes) {
    engine.BeginConstruction();
    AudioSource& source = engine.CreateGameObject("siren").AddComponent<AudioSource>();
    source.clip = "beep";
    source.volume = 7;
    source.pitch = -1;
    source.minDistance = 4;
    source.maxDistance = 2;
    engine.EndConstruction();
    EXPECT_FLOAT_EQ(source.volume, 1);
    EXPECT_FLOAT_EQ(source.pitch, AudioSource::kMinPitch);
    EXPECT_GT(source.maxDistance, source.minDistance);
    // Volume, pitch and the distances all had to be corrected, but that makes two warnings and not
    // three.
    EXPECT_EQ(Lines(DebugLog::Level::Warning).size(), 2u);
}

// The clip lasts 500/1000 s, which is 30 frames. Pitch 2 halves that to 15 and pitch 0.5 doubles
// it to 60, while the looping case runs into the limit of 1000.
TEST_F(AudioSourceTest, ANonLoopingSoundPlaysForItsLengthOverItsPitchInGameTime) {
    struct Case {
        float pitch;
        bool loop;
        int frames;
    };
    const Case cases[] = {{1, false, 30}, {2, false, 15}, {0.5f, false, 60}, {1, true, 1000}};
    for (const Case& c : cases) {
        AudioSource& source = Make();
        source.SetPitch(c.pitch);
        source.SetLoop(c.loop);
        source.Play();
        EXPECT_EQ(FramesPlaying(source), c.frames) << "pitch " << c.pitch << " loop " << c.loop;
        source.Stop();
        EXPECT_FALSE(source.IsPlaying());
    }
}

TEST_F(AudioSourceTest, PlayRestartsAndAPitchChangeMovesTheEnd) {
    AudioSource& source = Make();
    source.Play();
    for (int i = 0; i < 20; ++i) engine.Tick(clock);
    // Without a restart, ten frames would be left of the first thirty.
    source.Play();  // from the start again: another full half second
    EXPECT_EQ(FramesPlaying(source), 30);
    EXPECT_EQ(Played().size(), 2u);

    source.Play();
    for (int i = 0; i < 15; ++i) engine.Tick(clock);  // a quarter of a second in
    // A quarter of a second of sound is left, and at half speed it takes 0.5 s, again 30 frames.
    // An end fixed when Play was called would come after 15.
    source.SetPitch(0.5f);                            // the last quarter now takes half a second
    EXPECT_EQ(FramesPlaying(source), 30);
}

// The scale is changed after Play, so a sound already running must follow it: each frame brings
// 1/120 s of game time, and half a second takes 60 frames.
TEST_F(AudioSourceTest, TimeScaleSlowsTheSoundsClock) {
    AudioSource& source = Make();
    source.Play();
    engine.GetClock().SetTimeScale(0.5);
    EXPECT_EQ(FramesPlaying(source), 60);
}

// Play is called twice but one error is expected, so a failed lookup must not be reported again.
// The message gives the full path at which the clip was looked for.
TEST_F(AudioSourceTest, AMissingClipIsLoggedOnceAndPlaysNothing) {
    AudioSource& source = Make();
    source.SetClip("no_such_clip");
    source.Play();
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(raised.empty());
    const std::vector<std::string> errors = Lines(DebugLog::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("no clip \"no_such_clip\""));
    EXPECT_THAT(errors[0], HasSubstr((audio.ClipFolder() / "no_such_clip.wav").string()));
}

TEST_F(AudioSourceTest, DisablingStopsAndADisabledSourceDoesNotPlay) {
    AudioSource& source = Make();
    // A looping sound would go on without end, so its stopping below comes from SetEnabled alone.
    source.loop = true;
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    // The refused Play leaves no record. It is answered with a warning and not an error.
    EXPECT_EQ(Played().size(), 1u);
    ASSERT_EQ(Lines(DebugLog::Level::Warning).size(), 1u);
    EXPECT_THAT(Lines(DebugLog::Level::Warning)[0], HasSubstr("enable it before Play"));
}

// playOnAwake acts when construction ends and again when the object becomes active, without a call
// to Play in the test. No frame is run either, so both starts happen at once.
TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    engine.BeginConstruction();
    AudioSource& source = engine.CreateGameObject("radio").AddComponent<AudioSource>();
    source.clip = "beep";
    source.playOnAwake = true;
    source.GetGameObject().GetTransform().SetPosition({3, 0, 4});
    engine.EndConstruction();
    EXPECT_TRUE(source.IsPlaying());
    source.GetGameObject().SetActive(false);
    source.GetGameObject().SetActive(true);
    ASSERT_EQ(Played().size(), 2u);
    EXPECT_EQ(Played()[1].objectName, "radio");
    EXPECT_EQ(Played()[1].settings.position, glm::vec3(3, 0, 4));
}

// The record keeps the coin's name and volume after the coin is destroyed and a frame has passed.
// PlayAtPoint tells by its result whether the clip was found.
TEST_F(AudioSourceTest, ASoundAtAPointOutlivesTheObjectThatCausedIt) {
    GameObject& coin = engine.CreateGameObject("coin");
    coin.GetTransform().SetPosition({1, 2, 3});
    EXPECT_TRUE(audio.PlayAtPoint("beep", coin.GetTransform().Position(), 0.8f, coin.Name()));
    engine.Destroy(coin);
    engine.Tick(clock);
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].objectName, "coin");
    EXPECT_FLOAT_EQ(Played()[0].settings.volume, 0.8f);
    EXPECT_FALSE(audio.PlayAtPoint("missing_clip", {0, 0, 0}));
}

}  // namespace
}  // namespace bw::test
