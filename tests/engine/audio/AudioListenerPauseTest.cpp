// Who hears the sounds, and holding them while the game is paused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/OpenAlAudioOutput.hpp"
#include "engine/object/Engine.hpp"
#include "engine/render/Camera.hpp"

namespace bw::test {
namespace {

// Remembers where the listener was put and every pause change, in order.
class RecordingOutput final : public AudioOutput {
public:
    // Both vectors belong to the test, so the record can still be read after the output has been
    // moved into the audio system. They must be set before the output is used, because the methods
    // write through them unchecked.
    std::vector<glm::vec3>* listener = nullptr;
    std::vector<std::string>* journal = nullptr;

    std::string_view Name() const override { return "recording"; }
    void Start(VoiceId, const AudioClip&, const PlayedSound&) override { journal->push_back("start"); }
    void Stop(VoiceId) override {}
    void Update(VoiceId, const VoiceSettings&) override {}
    void SetListener(const glm::vec3& position, const glm::vec3&, const glm::vec3&) override {
        listener->push_back(position);
    }
    void SetPaused(bool paused) override { journal->push_back(paused ? "pause" : "resume"); }
};

// The reference to the audio system is taken from the engine, so engine has to be declared first.
// Tests pass the frame length straight to Tick and need no clock of their own.
class AudioListenerPauseTest : public ::testing::Test {
protected:
    Engine engine;
    AudioSystem& audio = AudioSystem::Of(engine);
    std::vector<glm::vec3> listener;
    std::vector<std::string> journal;

    void SetUp() override {
        auto output = std::make_unique<RecordingOutput>();
        output->listener = &listener;
        output->journal = &journal;
        audio.UseOutput(std::move(output));
    }
    GameObject& At(const std::string& name, glm::vec3 position) {
        GameObject& o = engine.CreateGameObject(name);
        o.GetTransform().SetPosition(position);
        return o;
    }
    // The listener's position after one frame; nullopt-like (999) when it was not set.
    glm::vec3 HeardFrom() {
        // Clearing first makes sure that a position seen afterwards was set during this very frame
        // and is not left over from an earlier one.
        listener.clear();
        engine.Tick(1.0 / 60);
        return listener.empty() ? glm::vec3(999) : listener.back();
    }
};

// The choices are added from the weakest to the strongest, and each must take over from the one
// before. The fallback stays set throughout, so it must come back when the others are gone.
TEST_F(AudioListenerPauseTest, TheListenerIsTheChosenObjectElseTheMainCameraElseTheFallback) {
    EXPECT_EQ(HeardFrom(), glm::vec3(999)) << "nobody to hear: the listener stays";
    GameObject& thief = At("thief", {1, 0, 0});
    audio.SetFallbackListener(&thief);
    EXPECT_EQ(HeardFrom(), glm::vec3(1, 0, 0));

    // This camera is made before the tagged one, so being first does not decide: the tag does.
    GameObject& other = At("other camera", {2, 0, 0});
    other.AddComponent<Camera>();
    GameObject& main = At("main camera", {3, 10, 0});
    main.SetTag("MainCamera");
    main.AddComponent<Camera>();
    EXPECT_EQ(HeardFrom(), glm::vec3(3, 10, 0)) << "the camera tagged MainCamera";
    main.SetActive(false);
    EXPECT_EQ(HeardFrom(), glm::vec3(2, 0, 0)) << "then any active camera";

    GameObject& chosen = At("chosen", {4, 0, 0});
    audio.SetListener(&chosen);
    EXPECT_EQ(HeardFrom(), glm::vec3(4, 0, 0));
    // The main camera still exists but is inactive since the step above, so with these two
    // destroyed no active camera is left and the fallback is heard again.
    engine.Destroy(chosen);
    engine.Destroy(other);
    engine.Tick(1.0 / 60);
    EXPECT_EQ(HeardFrom(), glm::vec3(1, 0, 0)) << "the chosen one and the cameras gone";
}

// The clip holds 800 samples at 8000 a second, 0.1 s, and the test runs for less than that in game
// time, so the sound does not end by itself.
TEST_F(AudioListenerPauseTest, SoundIsHeldWhileTheTimeScaleIsZeroAndGoesOnAfter) {
    audio.AddClip(AudioClip("hum", 8000, std::vector<std::int16_t>(800, 1000)));
    AudioSource& source = engine.CreateGameObject("laser").AddComponent<AudioSource>();
    source.SetClip("hum");
    source.Play();
    engine.Tick(1.0 / 60);
    EXPECT_FALSE(audio.Paused());

    engine.GetClock().SetTimeScale(0);
    engine.Tick(1.0 / 60);
    engine.Tick(1.0 / 60);
    EXPECT_TRUE(audio.Paused());
    // Half speed already counts as running, so the sound resumes here and the later change to 1
    // adds nothing to the journal.
    engine.GetClock().SetTimeScale(0.5);
    engine.Tick(1.0 / 60);
    EXPECT_FALSE(audio.Paused());
    engine.GetClock().SetTimeScale(1);
    engine.Tick(1.0 / 60);
    // One pause and one resume, however many paused frames or scale changes.
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "pause", "resume"}));
}

// The new output has its own journal, and no frame runs after UseOutput, so the single "pause"
// must have been passed on while the output was being put in.
TEST_F(AudioListenerPauseTest, AnOutputPutInWhilePausedStartsPaused) {
    engine.GetClock().SetTimeScale(0);
    engine.Tick(1.0 / 60);
    std::vector<std::string> second;
    auto output = std::make_unique<RecordingOutput>();
    output->listener = &listener;
    output->journal = &second;
    audio.UseOutput(std::move(output));
    EXPECT_EQ(second, std::vector<std::string>{"pause"});
}

TEST(OpenAlPauseTest, PausedVoicesHoldAndResume) {
    // OpenAL Soft's silent device: no speakers needed.
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::unique_ptr<OpenAlAudioOutput> output = OpenAlAudioOutput::Open();
    if (output == nullptr) GTEST_SKIP() << "OpenAL Soft's null device is not available here";
    const AudioClip clip("hum", 8000, std::vector<std::int16_t>(8000, 1000));
    PlayedSound sound;
    // Looping keeps the one-second clip from running out, so a voice that is silent can only be so
    // because of the pause.
    sound.settings.loop = true;
    output->Start(1, clip, sound);
    ASSERT_TRUE(output->IsVoicePlaying(1));
    output->SetPaused(true);
    EXPECT_FALSE(output->IsVoicePlaying(1));
    output->EndFrame();  // a paused voice is not taken for finished
    output->SetPaused(false);
    // This would fail if EndFrame had cleared the voice away while it was held.
    EXPECT_TRUE(output->IsVoicePlaying(1));
}

}  // namespace
}  // namespace bw::test
