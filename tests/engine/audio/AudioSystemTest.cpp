/*
 * Checks how the audio system picks its output, how voices behave on OpenAL, whether the clips on
 * disk load, and how WAV data is parsed. The choice of output is tested with a counting opener and
 * a fake device, while the OpenAL tests open a real output on the silent driver and are skipped if
 * there is none. WAV input is put together byte by byte by Wav, so that one header field at a time
 * can be made wrong. Headless mode is shared by the whole process, and the tests that change it
 * put it back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioOutput.hpp"
#include "engine/audio/OpenAlAudioOutput.hpp"
#include "engine/audio/RegisterAudioComponents.hpp"
#include "engine/log/LogCapture.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/ManualClock.hpp"

namespace bw::test {
namespace {

using ::testing::HasSubstr;

// Any OpenAL device this test program opens is OpenAL Soft's silent one, whatever the machine has:
// the OpenAL path is exercised without speakers and without touching the real sound system.
const bool kSilentOpenAl = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

// Does nothing but have a name, which lets a test tell it from the null output.
class FakeDevice final : public AudioOutput {
public:
    std::string_view Name() const override { return "fake"; }
    void Start(VoiceId, const AudioClip&, const PlayedSound&) override {}
    void Stop(VoiceId) override {}
    void Update(VoiceId, const VoiceSettings&) override {}
    void SetListener(const glm::vec3&, const glm::vec3&, const glm::vec3&) override {}
    void SetPaused(bool) override {}
};

// In headless mode the opener must not even be called, hence no opens. If it is called and returns
// null, the null output takes its place and one line is logged, so the caller gets a usable output
// in all three cases.
TEST(AudioSystemTest, TheNullOutputIsChosenWhenHeadlessOrWhenNoDeviceOpens) {
    struct Case {
        bool headless;
        bool deviceOpens;
        const char* output;
        int opens;
        std::size_t warnings;
    };
    const Case cases[] = {
        {true, true, "null", 0, 0},
        {false, true, "fake", 1, 0},
        {false, false, "null", 1, 1},
    };
    for (const Case& c : cases) {
        LogCapture log;
        int opens = 0;
        std::unique_ptr<AudioOutput> output =
            AudioSystem::ChooseOutput(c.headless, [&]() -> std::unique_ptr<AudioOutput> {
                ++opens;
                if (!c.deviceOpens) return nullptr;
                return std::make_unique<FakeDevice>();
            });
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->Name(), c.output);
        EXPECT_EQ(opens, c.opens);
        // Counts lines of every level, so the cases without warnings must be wholly silent.
        EXPECT_EQ(log.Lines().size(), c.warnings);
    }
}

TEST(AudioSystemTest, HeadlessComesFromTheSwitchOrTheEnvironment) {
    const char* saved = std::getenv("BW_HEADLESS");
    // Copied into a string because the pointer from getenv may no longer be good once setenv or
    // unsetenv has changed the variable.
    const std::optional<std::string> restore = saved ? std::optional<std::string>(saved) : std::nullopt;
    struct Case {
        const char* env;
        bool flag;
        bool headless;
    };
    // Either the switch or the variable is enough. The variable counts by its value and not by
    // being there: "0" leaves headless mode off.
    const Case cases[] = {
        {nullptr, false, false}, {"1", false, true}, {"0", false, false}, {nullptr, true, true}};
    for (const Case& c : cases) {
        if (c.env)
            setenv("BW_HEADLESS", c.env, 1);
        else
            unsetenv("BW_HEADLESS");
        AudioSystem::SetHeadless(c.flag);
        EXPECT_EQ(AudioSystem::Headless(), c.headless) << (c.env ? c.env : "unset") << " " << c.flag;
    }
    // The switch is static, so leaving it on would make the tests that follow in this process
    // headless.
    AudioSystem::SetHeadless(false);
    if (restore)
        setenv("BW_HEADLESS", restore->c_str(), 1);
    else
        unsetenv("BW_HEADLESS");
}

TEST(AudioSystemTest, AHeadlessSystemRecordsAndNeverOpensADevice) {
    AudioSystem::SetHeadless(true);
    Engine engine;
    AudioSystem& audio = engine.GetOrAddSystem<AudioSystem>();
    // Switched off before the checks, which shows that the output was settled when the system was
    // added and does not change with the switch later.
    AudioSystem::SetHeadless(false);
    EXPECT_EQ(audio.Output().Name(), "null");
    EXPECT_NE(audio.Recorder(), nullptr);
}

TEST(AudioSystemTest, TheOpenAlOutputPlaysAndStopsVoices) {
    ASSERT_TRUE(kSilentOpenAl);
    std::string whyNot;
    std::unique_ptr<OpenAlAudioOutput> output = OpenAlAudioOutput::Open(&whyNot);
    // GTEST_SKIP leaves the test at this point and reports it as skipped, so the lines below can
    // use output freely.
    if (output == nullptr) GTEST_SKIP() << "OpenAL Soft's null device is not available here: " << whyNot;

    const AudioClip clip("tone", 8000, std::vector<std::int16_t>(8000, 2000));
    PlayedSound sound;
    // Looping keeps the one-second clip going, so a voice ends here only when it is stopped.
    sound.settings.loop = true;
    sound.settings.position = {5, 0, 5};
    output->Start(1, clip, sound);
    output->Start(2, clip, sound);
    EXPECT_TRUE(output->IsVoicePlaying(1));
    EXPECT_TRUE(output->IsVoicePlaying(2));
    output->SetListener({0, 1, 0}, {0, 0, 1}, {0, 1, 0});
    sound.settings.position = {-5, 0, 2};
    output->Update(1, sound.settings);
    // Stopping one voice must leave the other playing, even though both use the same clip.
    output->Stop(1);
    output->EndFrame();
    EXPECT_FALSE(output->IsVoicePlaying(1));
    EXPECT_TRUE(output->IsVoicePlaying(2));
    output->Start(1, clip, sound);  // a stopped voice's source is reused
    EXPECT_TRUE(output->IsVoicePlaying(1));
    // A voice number that was never started is simply not playing, and asking about it is no
    // error.
    EXPECT_FALSE(output->IsVoicePlaying(3));
}

// The same output is now driven by the engine: the source moves by one unit per frame while it
// plays, so its position has to be passed on along the way. Played counts starts, so a looping
// sound counts once.
TEST(AudioSystemTest, SourcesPlayThroughOpenAlInAFullEngine) {
    std::unique_ptr<OpenAlAudioOutput> output = OpenAlAudioOutput::Open();
    if (output == nullptr) GTEST_SKIP() << "OpenAL Soft's null device is not available here";
    Engine engine;
    AudioSystem& audio = engine.GetOrAddSystem<AudioSystem>();
    audio.UseOutput(std::move(output));
    audio.AddClip(AudioClip("hum", 8000, std::vector<std::int16_t>(4000, 1000)));
    int played = 0;
    audio.Played.Add([&](const PlayedSound&) { ++played; });
    GameObject& listener = engine.CreateGameObject("camera");
    audio.SetListener(&listener);
    AudioSource& source = engine.CreateGameObject("laser").AddComponent<AudioSource>();
    source.SetClip("hum");
    source.SetLoop(true);
    source.Play();
    for (int i = 0; i < 5; ++i) {
        source.GetGameObject().GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        engine.Tick(1.0 / 60);
    }
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(played, 1);
    engine.Destroy(listener);
    engine.Tick(1.0 / 60);
    // After its object is destroyed and a frame has run, the system must have let go of the
    // listener and not keep a pointer to it.
    EXPECT_EQ(audio.Listener(), nullptr);
}

// The index clips.txt has a name and a length in seconds on each line. A clip must be found under
// that name, and its length must agree to within a millisecond.
TEST(AudioSystemTest, EveryGeneratedClipLoads) {
    Engine engine;
    AudioSystem& audio = engine.GetOrAddSystem<AudioSystem>();
    std::ifstream index(audio.ClipFolder() / "clips.txt");
    ASSERT_TRUE(index) << "no clips.txt in " << audio.ClipFolder();
    std::set<std::string> names;
    std::string line;
    // Capturing starts after the audio system has been set up, so only messages from loading the
    // clips can fail the check below.
    LogCapture log;
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        std::string name;
        double seconds = 0;
        fields >> name >> seconds;
        const AudioClip* clip = audio.FindClip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_NEAR(clip->Length(), seconds, 1e-3) << name;
        names.insert(name);
    }
    EXPECT_TRUE(log.Lines().empty());
    // The loop above would pass on an empty index, so the names the game needs are asked for one
    // by one.
    for (const char* wanted :
         {"coin",     "chest_open", "key_pickup", "footstep",     "alarm",        "laser_hum",
          "laser_on", "laser_off",  "door_open",  "gate_open",    "button_press", "button_release",
          "jump_in",  "jump_out",   "fight",      "star",         "click",        "swipe",
          "revive",   "win",        "lose",       "camera_alert", "guard_huh"})
        EXPECT_EQ(names.count(wanted), 1u) << wanted;
}

// Builds a WAV file in memory with a 44-byte header. Samples are written as 16-bit values whatever
// bits says, as bits, channels and format change just the header, which is how the tests get files
// the parser must refuse. Stereo samples are given interleaved, left and right in turn.
std::vector<unsigned char> Wav(int channels, int bits, std::vector<std::int16_t> samples, int format = 1) {
    std::vector<unsigned char> b;
    auto u32 = [&](std::uint32_t v) {
        // WAV numbers are little-endian, so the lowest byte goes first: 36 becomes 36, 0, 0, 0.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. Three samples add 6 bytes, giving 42.
    u32(36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(static_cast<std::uint16_t>(format));
    u16(static_cast<std::uint16_t>(channels));
    u32(8000);
    // Bytes per second, at two bytes per sample and channel: 16000 for mono and 32000 for stereo.
    u32(8000u * 2u * static_cast<std::uint32_t>(channels));
    u16(static_cast<std::uint16_t>(2 * channels));
    u16(static_cast<std::uint16_t>(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(data);
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return b;
}

TEST(AudioClipTest, ReadsPcmWavAndMixesStereoDown) {
    const AudioClip mono = AudioClip::ParseWav(Wav(1, 16, {100, -200, 300}), "m", "m.wav");
    EXPECT_EQ(mono.Samples(), (std::vector<std::int16_t>{100, -200, 300}));
    EXPECT_EQ(mono.SampleRate(), 8000);
    EXPECT_DOUBLE_EQ(mono.Length(), 3.0 / 8000);
    // Each left and right pair is averaged into one sample: 1000 and 3000 give 2000, -4000 and
    // -2000 give -3000.
    const AudioClip stereo = AudioClip::ParseWav(Wav(2, 16, {1000, 3000, -4000, -2000}), "s", "s.wav");
    EXPECT_EQ(stereo.Samples(), (std::vector<std::int16_t>{2000, -3000}));
}

TEST(AudioClipTest, BadWavFilesNameTheFileAndTheProblem) {
    std::vector<unsigned char> truncated = Wav(1, 16, {1, 2, 3, 4});
    // The header still promises 8 bytes of data, but 4 are left, so the data chunk reaches beyond
    // the end.
    truncated.resize(truncated.size() - 4);
    std::vector<unsigned char> noData = Wav(1, 16, {});
    struct Case {
        std::vector<unsigned char> bytes;
        const char* problem;
    };
    const Case cases[] = {
        {{'n', 'o', 'p', 'e'}, "not a WAV file"},
        {Wav(1, 8, {1, 2}), "only 16-bit samples are supported, not 8-bit"},
        {Wav(1, 16, {1, 2}, 3), "only PCM samples are supported"},
        {Wav(6, 16, {1, 2, 3, 4, 5, 6}), "only mono or stereo"},
        {truncated, "chunk \"data\" runs past the end of the file"},
        {noData, "the file holds no samples"},
    };
    for (const Case& c : cases) {
        try {
            AudioClip::ParseWav(c.bytes, "x", "sounds/x.wav");
            // Reached only if parsing succeeded. The message must begin with the path given to
            // ParseWav, so that a bad file can be found from the log.
            ADD_FAILURE() << c.problem << ": parsed";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string("sounds/x.wav: ") + c.problem));
        }
    }
}

// The second registration must neither throw nor disturb the first. CallOperation then reaches
// Play and Stop by name, the same way in which animation events name their operations.
TEST(AudioSystemTest, RegisteringTwiceIsHarmlessAndAnimationEventsCanPlaySounds) {
    RegisterAudioComponents(ComponentRegistry::Global());
    RegisterAudioComponents(ComponentRegistry::Global());
    Engine engine;
    AudioSystem& audio = engine.GetOrAddSystem<AudioSystem>();
    audio.UseOutput(std::make_unique<NullAudioOutput>());
    audio.AddClip(AudioClip("step", 1000, std::vector<std::int16_t>(100, 1)));
    AudioSource& source = engine.CreateGameObject("walker").AddComponent<AudioSource>();
    source.SetClip("step");
    source.CallOperation("Play");
    EXPECT_TRUE(source.IsPlaying());
    source.CallOperation("Stop");
    EXPECT_FALSE(source.IsPlaying());
    // Stop adds no record, so the one entry is from Play.
    EXPECT_EQ(audio.Recorder()->Played().size(), 1u);
}

}  // namespace
}  // namespace bw::test
