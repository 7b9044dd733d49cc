/*
 * Plays short clips on one object and checks which events reach its receiver and on which frame.
 * The fixture adds two clips, one that ends and one that loops; the tests call Play or Stop, run
 * frames on a manual clock and read the receiver's record. An entry such as "Hit@30" holds the
 * operation, its argument if it has one, and the frame counted from the start of the test, not of
 * the clip.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/AnimationPlayer.hpp"
#include "engine/animation/EventReceiver.hpp"
#include "engine/log/LogCapture.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/ManualClock.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class AnimationPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventReceiver::Register();
        GameObject& object = engine.CreateGameObject("chest");
        // The receiver is added before the clips because AddClip already complains about events
        // that no behaviour handles.
        receiver = &object.AddComponent<EventReceiver>();
        player = &object.AddComponent<AnimationPlayer>();
        // Open: 1 s with an event at its start and one at 0.5 s; Shine loops every 0.5 s.
        player->AddClip({"Open", 1.0, false, {{0, "Note", std::string("creak")}, {0.5, "Hit", {}}}});
        player->AddClip({"Shine", 0.5, true, {{0.25, "Count", 1}}});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(clock);
    }

    Engine engine;
    ManualClock clock;
    LogCapture log;
    EventReceiver* receiver = nullptr;
    AnimationPlayer* player = nullptr;
};

TEST_F(AnimationPlayerTest, PlayingThePlayingClipAgainDoesNotRewindIt) {
    player->Play("Open");
    Frames(20);
    player->Play("Open");
    Frames(10);
    // 20 and 10 frames make half of the 1 s clip; a rewind would leave 10/60 and a second "Note".
    EXPECT_NEAR(player->NormalizedTime(), 0.5, 1e-6);
    EXPECT_THAT(receiver->calls, ElementsAre("Note(creak)@1", "Hit@30"));
    EXPECT_TRUE(player->IsPlaying("Open"));
}

TEST_F(AnimationPlayerTest, ANonLoopingClipStopsAtItsEndAndThenPlaysAgainFromItsStart) {
    player->Play("Open");
    Frames(59);
    EXPECT_TRUE(player->IsPlaying("Open"));
    Frames(1);
    EXPECT_FALSE(player->IsPlaying("Open"));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->CurrentClip(), "Open");  // the last pose holds
    EXPECT_DOUBLE_EQ(player->NormalizedTime(), 1.0);

    player->Play("Open");
    EXPECT_TRUE(player->IsPlaying("Open"));
    Frames(1);
    // An event at time 0 fires on the first frame after Play, not inside Play, hence frames 1 and
    // 61.
    EXPECT_THAT(receiver->calls, ElementsAre("Note(creak)@1", "Hit@30", "Note(creak)@61"));
}

TEST_F(AnimationPlayerTest, AnotherClipTakesOverAndStopSilencesEvents) {
    player->Play("Open");
    Frames(10);
    player->Play("Shine");
    EXPECT_TRUE(player->IsPlaying("Shine"));
    EXPECT_FALSE(player->IsPlaying("Open"));
    Frames(60);  // 1 s of a 0.5 s loop with an event at 0.25 s
    // Shine starts after frame 10; its event comes 15 frames later, at 25, and again after a loop
    // of 30, at 55. The next would be 85, beyond the 70 frames run so far.
    EXPECT_EQ(receiver->FramesOf("Count(1)"), (std::vector<std::int64_t>{25, 55}));
    player->Stop();
    Frames(60);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(receiver->FramesOf("Count(1)").size(), 2u);
}

TEST_F(AnimationPlayerTest, UnknownClipsAndUnhandledEventsAreLogged) {
    player->Play("Explode");
    player->AddClip({"Wobble", 0.3, false, {{0.1, "Shake", {}}}});
    const std::vector<std::string> lines = log.Lines();
    // "Wobble" is never played, so its line comes from AddClip itself.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], HasSubstr("AnimationPlayer on \"chest\": cannot play \"Explode\""));
    EXPECT_THAT(lines[1], HasSubstr("clip \"Wobble\": the event at 0.1 s calls \"Shake\", but no behaviour"));
    EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
}  // namespace bw::test
