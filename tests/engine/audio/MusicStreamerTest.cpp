// Decoding the generated music: streams, loops and their seams.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/MusicStreamer.hpp"
#include "engine/audio/OggDecoder.hpp"

namespace bw::test {
namespace {

using ::testing::HasSubstr;

// Does not look whether the file exists, so the failure test can ask for a name that has none.
std::string Music(const std::string& name) {
    return std::string(BW_SOUNDS_DIR) + "/" + name + ".ogg";
}

// The whole file as samples, read in chunks until Read gives 0. A file that will not open records
// a failure and gives an empty list, so callers that index the result must check its size first.
std::vector<std::int16_t> DecodeAll(const std::string& path) {
    std::unique_ptr<OggDecoder> decoder = OggDecoder::Open(path);
    EXPECT_NE(decoder, nullptr) << path;
    std::vector<std::int16_t> all;
    if (decoder == nullptr) return all;
    std::vector<std::int16_t> chunk(4096);
    while (std::size_t got = decoder->Read(chunk))
        all.insert(all.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    return all;
}

// Drains the ring into `out` while the streamer works, until `want` samples have come or the stream
// is over.
void Drain(MusicStreamer& streamer, MusicStream& stream, std::size_t want, std::vector<std::int16_t>& out) {
    // Each pass lets the streamer work once and then empties what it can from the ring, so the
    // ring has room again for the next pass. The pass limit keeps a stream that never delivers
    // from hanging the test.
    std::vector<std::int16_t> chunk(3000);
    for (int pass = 0; pass < 10000 && out.size() < want; ++pass) {
        const bool busy = streamer.Work();
        // Asks for no more than is still wanted, so `out` never grows past `want`.
        const std::size_t got =
            stream.Ring().Read(std::span(chunk).first(std::min(chunk.size(), want - out.size())));
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        // Both conditions are needed: a streamer with nothing left to do may still have left
        // samples in the ring.
        if (!busy && stream.Ring().Available() == 0) break;
    }
}

// How far the loop's last sample jumps to its first, against the largest step between neighbours
// just before and just after the seam. A click is a jump well beyond what the music does there.
double SeamJumpOverLocalSteps(const std::vector<std::int16_t>& s) {
    // Needs at least 64 samples, as the loop looks at 63 steps on either side of the seam.
    const std::size_t n = s.size();
    constexpr std::size_t kNear = 64;
    // Starts at 1 rather than 0 so that a silent seam does not divide by zero.
    int local = 1;
    for (std::size_t i = 1; i < kNear; ++i) {
        local = std::max(local, std::abs(s[i] - s[i - 1]));
        local = std::max(local, std::abs(s[n - i] - s[n - i - 1]));
    }
    return std::abs(s[0] - s[n - 1]) / static_cast<double>(local);
}

// With a whole number of cycles the sample after the last would equal the first, so the seam is an
// ordinary step. With 220.25 cycles the wave ends near its peak of 8000 and falls to 0, while
// neighbours there differ by about 500 at most: a ratio of about 16.
std::vector<std::int16_t> Sine(double cycles, std::size_t n) {
    std::vector<std::int16_t> s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<std::int16_t>(std::lround(
            8000 * std::sin(2 * M_PI * cycles * static_cast<double>(i) / static_cast<double>(n))));
    return s;
}

// Tries the measure on waves with a known answer, so that the 1.5 limit used on the real loops
// means something. Whole cycles give about 1, a tenth of a cycle off about 8.5.
TEST(MusicStreamerTest, TheSeamCheckTellsALoopOfWholeCyclesFromOneThatClicks) {
    EXPECT_LE(SeamJumpOverLocalSteps(Sine(220, 22050)), 1.5);
    EXPECT_GT(SeamJumpOverLocalSteps(Sine(220.25, 22050)), 1.5) << "a quarter of a cycle off: the wave jumps";
    EXPECT_GT(SeamJumpOverLocalSteps(Sine(220.1, 22050)), 1.5) << "a tenth of a cycle off";
}

TEST(MusicStreamerTest, EveryLoopRunsFromItsLastSampleIntoItsFirstWithoutAClick) {
    for (const char* name :
         {"music_level", "music_tension", "music_menu", "ambience_room", "ambience_hum", "ambience_vent"}) {
        SCOPED_TRACE(name);
        const std::vector<std::int16_t> samples = DecodeAll(Music(name));
        // More than a second of sound; this also stops the test before the seam check indexes an
        // empty list.
        ASSERT_GT(samples.size(), 22050u);
        EXPECT_LE(SeamJumpOverLocalSteps(samples), 1.5);
    }
}

// Layers are started together and each loops at its own end, so a difference of even one frame
// would grow with every round.
TEST(MusicStreamerTest, TheTensionLayerIsAsLongAsTheTuneItRunsInStepWith) {
    const std::unique_ptr<OggDecoder> tune = OggDecoder::Open(Music("music_level"));
    const std::unique_ptr<OggDecoder> tension = OggDecoder::Open(Music("music_tension"));
    ASSERT_TRUE(tune && tension);
    EXPECT_EQ(tune->Frames(), tension->Frames());
    EXPECT_EQ(tune->SampleRate(), tension->SampleRate());
    // Length as written: 16 s at 22 050 Hz, sample for sample (no padding from the encoder).
    EXPECT_EQ(tune->Frames(), 16u * 22050u);
    // The files are mono, so samples and frames can be compared directly.
    EXPECT_EQ(DecodeAll(Music("music_level")).size(), tune->Frames());
}

TEST(MusicStreamerTest, EveryGeneratedPieceOpensAtItsOwnLengthAndOnlyLoopsSkipALeadIn) {
    std::ifstream index(std::string(BW_SOUNDS_DIR) + "/music.txt");
    ASSERT_TRUE(index);
    std::set<std::string> names;
    std::string line;
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        std::string name, loop;
        double seconds = 0;
        // A line holds a name, a length in seconds and a third word; if that word is absent,
        // `loop` stays empty and the piece counts as a phrase.
        fields >> name >> seconds >> loop;
        SCOPED_TRACE(name);
        const std::unique_ptr<OggDecoder> decoder = OggDecoder::Open(Music(name));
        ASSERT_NE(decoder, nullptr);
        EXPECT_EQ(decoder->Channels(), 1);
        // At 22 050 Hz the tolerance of 1e-4 s is about two frames.
        EXPECT_NEAR(static_cast<double>(decoder->Frames()) / decoder->SampleRate(), seconds, 1e-4);
        EXPECT_EQ(decoder->LoopStart() > 0, loop == "loop");
        names.insert(name);
    }
    // The index may list more pieces than these, but each of these must be there.
    for (const char* wanted : {"music_level", "music_tension", "music_alarm", "music_win", "music_lose",
                               "music_menu", "ambience_room", "ambience_hum", "ambience_vent"})
        EXPECT_EQ(names.count(wanted), 1u) << wanted;
}

TEST(MusicStreamerTest, ALoopingStreamCarriesOnFromItsEndWithItsFirstSamples) {
    const std::vector<std::int16_t> once = DecodeAll(Music("ambience_hum"));
    // Without a thread nothing is decoded until Work is called, which makes the states below
    // predictable.
    MusicStreamer streamer(false);
    std::shared_ptr<MusicStream> stream = streamer.Open(Music("ambience_hum"), true);
    EXPECT_EQ(stream->GetState(), MusicStream::State::Opening) << "nothing is read before the worker runs";
    std::vector<std::int16_t> heard;
    // Asks for 5000 samples beyond the end, so the reading has to cross the seam.
    Drain(streamer, *stream, once.size() + 5000, heard);
    ASSERT_EQ(heard.size(), once.size() + 5000);
    EXPECT_EQ(stream->GetState(), MusicStream::State::Decoding);
    EXPECT_EQ(stream->SampleRate(), 22050);
    EXPECT_EQ(stream->Channels(), 1);
    EXPECT_TRUE(std::equal(once.begin(), once.end(), heard.begin()));
    EXPECT_TRUE(std::equal(once.begin(), once.begin() + 5000,
                           heard.begin() + static_cast<std::ptrdiff_t>(once.size())))
        << "after the last sample the loop starts again from the first";
    stream->Cancel();
    // The cancelled stream is dropped during this pass of work, so the count is checked after it.
    streamer.Work();
    EXPECT_EQ(streamer.Active(), 0u) << "a cancelled stream is let go";
}

TEST(MusicStreamerTest, APhraseEndsAfterItsLastSampleAndABadFileFailsWithItsName) {
    MusicStreamer streamer(false);
    std::shared_ptr<MusicStream> phrase = streamer.Open(Music("music_win"), false);
    std::vector<std::int16_t> heard;
    // Ten seconds is just an upper bound; Drain leaves earlier, when the stream is over, and the
    // phrase must be shorter for the sizes to match.
    Drain(streamer, *phrase, 10 * 22050, heard);
    EXPECT_EQ(phrase->GetState(), MusicStream::State::Ended);
    EXPECT_EQ(heard.size(), DecodeAll(Music("music_win")).size());

    std::shared_ptr<MusicStream> missing = streamer.Open(Music("no_such_tune"), true);
    std::shared_ptr<MusicStream> notOgg = streamer.Open(std::string(BW_SOUNDS_DIR) + "/coin.wav", true);
    // One pass is enough to fail both streams, and the failures do not keep them active.
    streamer.Work();
    EXPECT_EQ(missing->GetState(), MusicStream::State::Failed);
    EXPECT_THAT(missing->Error(), HasSubstr("no_such_tune.ogg"));
    EXPECT_EQ(notOgg->GetState(), MusicStream::State::Failed);
    EXPECT_THAT(notOgg->Error(), HasSubstr("not an Ogg Vorbis stream"));
    EXPECT_EQ(streamer.Active(), 0u);
}

TEST(MusicStreamerTest, TheWorkerThreadDecodesAheadOnItsOwn) {
    MusicStreamer streamer;  // with its thread
    std::shared_ptr<MusicStream> stream = streamer.Open(Music("music_level"), true);
    // The worker fills the ring up to its lead; this thread only watches.
    const std::size_t lead = static_cast<std::size_t>(MusicStreamer::kAheadSeconds * 22050);
    while (stream->GetState() == MusicStream::State::Opening || stream->Ring().Available() < lead) {
        // Checked inside the loop because a failed stream would never reach the lead and the wait
        // would not end.
        ASSERT_NE(stream->GetState(), MusicStream::State::Failed) << stream->Error();
        std::this_thread::yield();
    }
    EXPECT_EQ(stream->GetState(), MusicStream::State::Decoding);
}

}  // namespace
}  // namespace bw::test
