// The OpenAL output's streams on OpenAL Soft's silent device: what a frame does with them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/MusicStreamer.hpp"
#include "engine/audio/OpenAlAudioOutput.hpp"
#include "engine/log/LogCapture.hpp"

namespace bw::test {
namespace {

using ::testing::HasSubstr;

// Set during static initialisation, before any test opens a device. The last argument 0 keeps a
// value already in the environment, so a driver chosen from outside still applies.
const bool kSilentDevice = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

std::string Music(const std::string& name) {
    return std::string(BW_SOUNDS_DIR) + "/" + name + ".ogg";
}

// The test calls Work and EndFrame itself, so it decides whether a frame finds decoded samples or
// an empty ring.
TEST(OpenAlStreamTest, AStreamPlaysOnUntilStoppedWhichLetsItsWorkerGo) {
    std::unique_ptr<OpenAlAudioOutput> output = OpenAlAudioOutput::Open();
    if (output == nullptr) GTEST_SKIP() << "no OpenAL device";
    MusicStreamer streamer(false);
    std::shared_ptr<MusicStream> tune = streamer.Open(Music("music_level"), true);
    std::shared_ptr<MusicStream> layer = streamer.Open(Music("music_tension"), true);
    // The second layer is silent at gain 0 but must be queued like the first, or it would be out
    // of step when faded in.
    const AudioOutput::StreamStart starts[] = {{1, tune, 1.0f}, {2, layer, 0.0f}};
    output->StartStreams(starts);
    output->EndFrame();  // nothing decoded yet: the pair waits, together
    EXPECT_FALSE(output->StreamFinished(1));
    streamer.Work();
    // Taken between decoding and the frame, so any drop afterwards is what the frame took out of
    // the ring.
    const std::size_t decoded = tune->Ring().Available();
    output->EndFrame();
    EXPECT_LT(tune->Ring().Available(), decoded) << "the frame queued what was decoded";
    EXPECT_EQ(tune->Ring().Available(), layer->Ring().Available()) << "both layers queued alike";
    output->SetPaused(true);
    // A frame while paused must not make the stream look finished once the pause is lifted.
    output->EndFrame();
    output->SetPaused(false);
    EXPECT_FALSE(output->StreamFinished(1)) << "a loop never finishes";
    output->StopStream(1);
    EXPECT_TRUE(tune->Cancelled());
    EXPECT_FALSE(layer->Cancelled());
    EXPECT_TRUE(output->StreamFinished(1)) << "a stopped stream is no more";
}

TEST(OpenAlStreamTest, AStreamWhoseFileIsMissingIsSaidOnceAndCountsAsFinished) {
    std::unique_ptr<OpenAlAudioOutput> output = OpenAlAudioOutput::Open();
    if (output == nullptr) GTEST_SKIP() << "no OpenAL device";
    LogCapture log;
    MusicStreamer streamer(false);
    // The stream is opened without complaint here; the failure shows only once Work has tried the
    // file.
    const AudioOutput::StreamStart starts[] = {{7, streamer.Open(Music("no_such_tune"), false), 1.0f}};
    output->StartStreams(starts);
    streamer.Work();
    output->EndFrame();
    // The second frame meets the same failed stream again and must not log it a second time.
    output->EndFrame();
    EXPECT_TRUE(output->StreamFinished(7));
    std::size_t said = 0;
    for (const std::string& line : log.Lines()) said += line.find("no_such_tune.ogg") != std::string::npos;
    EXPECT_EQ(said, 1u);
}

}  // namespace
}  // namespace bw::test
