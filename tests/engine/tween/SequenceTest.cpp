/*
 * Checks how a Sequence places tweens, intervals and callbacks on one timeline and plays them,
 * including loops, skipped time, killing and destroyed targets. A test builds the sequence through
 * a TweenManager, then advances time with FrameLoop or direct Update calls, and reads the tweened
 * floats and the callbacks' counters or logs. Sequences have to be filled before their first
 * update. Expected frames are seconds times 60, with frame 0 at game time 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/FrameLoop.hpp"
#include "engine/tween/TweenManager.hpp"

namespace bw {
namespace {

TEST(SequenceTest, ScaleUpThenBackCompletesOnTheFirstFrameAtItsEndWithTheEndValue) {
    FrameLoop loop;
    TweenedFloat scale{1};
    int completedAt = -1;
    float at18 = 0, at24 = 0;
    Sequence s = loop.tweens.CreateSequence();
    s.Append(loop.tweens.To(scale.Get(), scale.Set(), 1.1f, 0.3))
        .Append(loop.tweens.To(scale.Get(), scale.Set(), 1.0f, 0.15))
        .OnUpdate([&] {
            if (loop.Frame() == 18) at18 = scale.v;
            if (loop.Frame() == 24) at24 = scale.v;
        })
        .OnComplete([&] { completedAt = loop.Frame(); });
    EXPECT_DOUBLE_EQ(s.Duration(), 0.45);
    // Frame 26 is at 0.433 s, short of the 0.45 s end; frame 27 reaches it, although 27 summed
    // frames need not add up to exactly 0.45.
    loop.Step(27);  // frames 0..26
    EXPECT_TRUE(s.IsActive());
    EXPECT_NE(scale.v, 1.0f);
    loop.Step();
    EXPECT_EQ(completedAt, 27);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(scale.v, 1.0f);
    // Frame 18 is at 0.3 s, the boundary between the children, where the first one's end value
    // must show exactly.
    EXPECT_EQ(at18, 1.1f);
    // The second tween started from 1.1: 2/3 of the way with the default out-quad is 8/9 of the change.
    EXPECT_NEAR(at24, 1.1f - 0.1f * 8 / 9, 1e-5f);
}

// A child starts from the value it finds, so a skipped child must first write its end value.
// Jumping to 0.15 finishes x at 1 and then goes halfway from 1 to 3, giving 2; had the second
// child started from 0, it would give 1.5.
TEST(SequenceTest, AJumpedFrameFinishesEarlierChildrenBeforeLaterOnesReadTheirStart) {
    struct Case {
        double jumpTo;
        float expected;
    };
    // x: 0 -> 1 -> 3 -> 0, a tenth of a second each, linear.
    const Case cases[] = {{0.15, 2.0f}, {0.25, 1.5f}, {0.29, 0.3f}, {0.3, 0.0f}, {5.0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jumpTo);
        TweenManager tweens;
        TweenedFloat x;
        Sequence s = tweens.CreateSequence();
        for (const float end : {1.0f, 3.0f, 0.0f})
            s.Append(tweens.To(x.Get(), x.Set(), end, 0.1).SetEase(Ease::Linear));
        // Starts the sequence at time 0, so that jumpTo is also the position inside it.
        tweens.Update(0);
        tweens.Update(c.jumpTo);
        EXPECT_NEAR(x.v, c.expected, 1e-5f);
        EXPECT_EQ(s.IsActive(), c.jumpTo < 0.3);
    }
}

TEST(SequenceTest, AChildReadsItsStartWhenTheSequenceReachesIt) {
    FrameLoop loop;
    TweenedFloat x;
    Tween child = loop.tweens.To(x.Get(), x.Set(), 1.0f, 0.5).SetEase(Ease::Linear);
    // The handle is dropped at once, yet the sequence goes on running in the manager.
    loop.tweens.CreateSequence().Insert(0.5, child);
    loop.Step(18);  // frames 0..17
    EXPECT_EQ(x.v, 0.0f);
    x.v = 0.4f;     // changed by game code before the child's turn
    loop.Step(28);  // to frame 45: half way through the child
    // Frame 45 is at 0.75 s, half of the child's 0.5..1.0 s span: 0.4 + 0.6 / 2 = 0.7. A start
    // read at creation would give 0.5.
    EXPECT_NEAR(x.v, 0.7f, 1e-5f);
}

TEST(SequenceTest, AppendJoinInsertIntervalAndCallbacksRunInTimelineOrder) {
    FrameLoop loop;
    std::vector<std::string> log;
    TweenedFloat a, b, c, d;
    auto note = [&](const char* what) {
        return [&log, &loop, what] { log.push_back(std::string(what) + "@" + std::to_string(loop.Frame())); };
    };
    // Join starts a tween together with the last appended one, and Insert uses an absolute time.
    // So a runs over 0..0.2 and b over 0..0.1; the interval ends at 0.3, where the callback sits
    // and c and d begin. c ends at 0.5, the total length, which the inserted items do not extend.
    Sequence s = loop.tweens.CreateSequence();
    s.Append(loop.tweens.To(a.Get(), a.Set(), 1.0f, 0.2).OnComplete(note("a")))
        .Join(loop.tweens.To(b.Get(), b.Set(), 1.0f, 0.1).OnComplete(note("b")))
        .AppendInterval(0.1)
        .AppendCallback(note("callback"))
        .Append(loop.tweens.To(c.Get(), c.Set(), 1.0f, 0.2).OnComplete(note("c")))
        .Join(loop.tweens.To(d.Get(), d.Set(), 1.0f, 0.05).OnComplete(note("d")))
        .InsertCallback(0.15, note("inserted"))
        .Insert(0.05, loop.tweens.To(d.Get(), d.Set(), 0.5f, 0.05).OnComplete(note("early d")))
        .OnComplete(note("sequence"));
    EXPECT_DOUBLE_EQ(s.Duration(), 0.5);
    loop.StepUntil([&] { return !s.IsActive(); });
    // At frame 6 both b and the inserted tween end, and b, which starts earlier, is reported
    // first. The sequence completes after its last child within the same frame.
    const std::vector<std::string> expected = {"b@6",         "early d@6", "inserted@9", "a@12",
                                               "callback@18", "d@21",      "c@30",       "sequence@30"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(d.v, 1.0f);
}

TEST(SequenceTest, LoopsRestartFromTheStartOrPlayBack) {
    struct Case {
        LoopType type;
        int loops;
        int frame;
        float expected;
    };
    // A tenth of a second of nothing, then x: 1 -> 2 in a tenth, linear; 12 frames a cycle.
    const Case cases[] = {
        {LoopType::Restart, 2, 9, 1.5f},    {LoopType::Restart, 2, 15, 1.0f},
        {LoopType::Restart, 2, 21, 1.5f},   {LoopType::Restart, 2, 24, 2.0f},
        {LoopType::Yoyo, 2, 15, 1.5f},      {LoopType::Yoyo, 2, 21, 1.0f},
        {LoopType::Yoyo, 2, 24, 1.0f},      {LoopType::Yoyo, 3, 33, 1.5f},
        {LoopType::Restart, -1, 603, 1.0f}, {LoopType::Restart, -1, 609, 1.5f},
        {LoopType::Yoyo, -1, 609, 1.5f},    {LoopType::Yoyo, -1, 615, 1.5f},
        {LoopType::Yoyo, -1, 627, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.type) << " x" << c.loops << " frame " << c.frame);
        FrameLoop loop;
        TweenedFloat x{1};
        Sequence s = loop.tweens.CreateSequence();
        s.AppendInterval(0.1).Append(loop.tweens.To(x.Get(), x.Set(), 2.0f, 0.1).SetEase(Ease::Linear));
        s.SetLoops(c.loops, c.type);
        // One step more than the frame number, as the first step is frame 0.
        loop.Step(c.frame + 1);
        EXPECT_NEAR(x.v, c.expected, 1e-5f);
        // A negative loop count never ends.
        EXPECT_EQ(s.IsActive(), c.loops < 0 || c.frame < 12 * c.loops);
    }
}

TEST(SequenceTest, CallbacksRunEachTimeThePlayHeadCrossesThemButOnceAtATurn) {
    struct Case {
        double at;
        LoopType type;
        int loops;
        int expectedCalls;
    };
    // A 0.2 s sequence with one callback.
    const Case cases[] = {
        {0.05, LoopType::Restart, 3, 3}, {0.0, LoopType::Restart, 3, 3}, {0.2, LoopType::Restart, 3, 3},
        {0.05, LoopType::Yoyo, 4, 4},    {0.2, LoopType::Yoyo, 2, 1},    {0.0, LoopType::Yoyo, 3, 2},
        {0.2, LoopType::Yoyo, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << " " << static_cast<int>(c.type) << " x" << c.loops);
        FrameLoop loop;
        TweenedFloat x;
        int calls = 0;
        Sequence s = loop.tweens.CreateSequence();
        s.Append(loop.tweens.To(x.Get(), x.Set(), 1.0f, 0.2))
            .InsertCallback(c.at, [&] { ++calls; })
            .SetLoops(c.loops, c.type);
        loop.StepUntil([&] { return !s.IsActive(); });
        EXPECT_EQ(calls, c.expectedCalls);
    }
}

TEST(SequenceTest, EmptyAndInstantSequencesCompleteOnTheirFirstUpdate) {
    FrameLoop loop;
    int calls = 0, completions = 0;
    Sequence empty = loop.tweens.CreateSequence();
    empty.OnComplete([&] { ++completions; });
    TweenedFloat x;
    Sequence instant = loop.tweens.CreateSequence();
    instant.AppendCallback([&] { ++calls; })
        .Append(loop.tweens.To(x.Get(), x.Set(), 5.0f, 0))
        .AppendCallback([&] { calls += x.v == 5.0f; })
        .OnComplete([&] { ++completions; });
    loop.Step();
    EXPECT_EQ(x.v, 5.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(empty.IsActive());
    EXPECT_FALSE(instant.IsActive());
}

// Once appended, a tween takes its playing state from the sequence, and its own Kill and Play have
// no effect. The manager's active count covers the sequence but not the child.
TEST(SequenceTest, ChildrenAreDrivenOnlyByTheirSequence) {
    FrameLoop loop;
    TweenedFloat x;
    Tween child = loop.tweens.To(x.Get(), x.Set(), 1.0f, 0.5);
    Sequence s = loop.tweens.CreateSequence();
    s.Append(child).Pause();
    loop.Step(30);
    EXPECT_EQ(x.v, 0.0f);
    EXPECT_TRUE(child.IsActive());
    EXPECT_FALSE(child.IsPlaying());
    child.Kill(true);  // ignored: the sequence decides
    child.Play();
    EXPECT_EQ(x.v, 0.0f);
    EXPECT_EQ(loop.tweens.ActiveCount(), 1u);
    s.Play();
    EXPECT_TRUE(child.IsPlaying());
    loop.StepUntil([&] { return !s.IsActive(); });
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(x.v, 1.0f);
}

TEST(SequenceTest, StartedTweensAndLateAdditionsAreNotTaken) {
    FrameLoop loop;
    TweenedFloat x, y;
    Tween running = loop.tweens.To(x.Get(), x.Set(), 1.0f, 0.5);
    loop.Step();
    Sequence s = loop.tweens.CreateSequence();
    // running has had its first step, so Append leaves it out and only the interval counts towards
    // the duration.
    s.Append(running).AppendInterval(0.2);
    EXPECT_DOUBLE_EQ(s.Duration(), 0.2);
    loop.Step();
    // The sequence has started by now, which closes it to additions.
    s.Append(loop.tweens.To(y.Get(), y.Set(), 1.0f, 0.5));
    EXPECT_DOUBLE_EQ(s.Duration(), 0.2);
    // The refused tween still runs by itself and ends at 0.5 s after frame 0, that is frame 30.
    EXPECT_EQ(loop.StepUntil([&] { return !running.IsActive(); }), 30);
    EXPECT_EQ(x.v, 1.0f);
}

TEST(SequenceTest, KillWithCompleteRunsTheRestAtOnce) {
    FrameLoop loop;
    TweenedFloat x, y;
    int calls = 0, completions = 0;
    Sequence s = loop.tweens.CreateSequence();
    s.Append(loop.tweens.To(x.Get(), x.Set(), 1.0f, 0.2))
        .AppendCallback([&] { ++calls; })
        .Append(loop.tweens.To(y.Get(), y.Set(), 2.0f, 0.2))
        .OnComplete([&] { ++completions; });
    // Frame 2 is still inside the first child, so the kill has to finish x, run the callback, play
    // y to its end and report completion, all before it returns.
    loop.Step(3);
    s.Kill(true);
    EXPECT_EQ(x.v, 1.0f);
    EXPECT_EQ(y.v, 2.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST(SequenceTest, KilledFromInsideItsOwnChildOrCallback) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        FrameLoop loop;
        TweenedFloat x, y;
        int later = 0, completions = 0;
        Sequence s;
        // The child's callback captures s by reference, so the handle it kills is the one assigned
        // here.
        s = loop.tweens.CreateSequence();
        // The kill arrives while the sequence is updating this very child. Without completion
        // nothing after it may run; with completion the rest runs once, and the interrupted update
        // must not run it or OnComplete a second time.
        s.Append(loop.tweens.To(x.Get(), x.Set(), 1.0f, 0.1).OnComplete([&] { s.Kill(complete); }))
            .AppendCallback([&] { ++later; })
            .Append(loop.tweens.To(y.Get(), y.Set(), 2.0f, 0.1))
            .OnComplete([&] { ++completions; });
        loop.Step(30);
        EXPECT_FALSE(s.IsActive());
        EXPECT_EQ(x.v, 1.0f);
        EXPECT_EQ(y.v, complete ? 2.0f : 0.0f);
        EXPECT_EQ(later, complete ? 1 : 0);
        EXPECT_EQ(completions, complete ? 1 : 0);
    }
}

TEST(SequenceTest, ADestroyedTargetKillsTheWholeSequenceQuietly) {
    for (const bool onChild : {false, true}) {
        SCOPED_TRACE(onChild);
        FrameLoop loop;
        TweenedFloat x, y;
        auto* target = new TweenTarget;
        int calls = 0;
        Tween first = loop.tweens.To(x.Get(), x.Set(), 1.0f, 0.2);
        // The target belongs either to the sequence itself or to its first child only; losing
        // either must end the whole sequence.
        Sequence s = loop.tweens.CreateSequence(onChild ? Ref<Object>() : Ref<Object>(target));
        if (onChild) first.SetTarget(target);
        s.Append(first)
            .AppendCallback([&] { ++calls; })
            .Append(loop.tweens.To(y.Get(), y.Set(), 1.0f, 0.2))
            .OnComplete([&] { ++calls; });
        // Stops at frame 5, partway through the first child's 12 frames.
        loop.Step(6);
        const float before = x.v;
        delete target;
        loop.Step(30);
        EXPECT_FALSE(s.IsActive());
        EXPECT_FALSE(first.IsActive());
        // Quietly means that x is not written again, not even with its end value, and that neither
        // the callback nor OnComplete runs.
        EXPECT_EQ(x.v, before);
        EXPECT_EQ(y.v, 0.0f);
        EXPECT_EQ(calls, 0);
    }
}

}  // namespace
}  // namespace bw
