/*
 * Runs tweens frame by frame at 60 frames per second and checks their timing, end values,
 * callbacks, loops and handle lifetime. Every test but the engine clock one owns a FrameLoop,
 * makes tweens through its manager, steps a known number of frames and compares values, frame
 * numbers or callback counts. Frames count from 0 and the first Step(n) runs frames 0 to n - 1, so
 * a 0.1 s tween made before any step reads its start value in frame 0 and completes in frame 6.
 * Callbacks capture the test's locals by reference, so those locals must outlive the stepping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/time/Clock.hpp"
#include "engine/tween/FrameLoop.hpp"
#include "engine/tween/TweenManager.hpp"

namespace bw {
namespace {

TEST(TweenTest, CompletesOnTheFirstFrameThatReachesItsEndWithExactlyTheEndValue) {
    struct Case {
        int createFrame;
        double duration;
        int completeFrame;
    };
    // The completing frame is createFrame plus duration × 60, rounded up: 5 + 0.25 × 60 = 20,
    // while 0.31 s is 18.6 frames and so ends in frame 19. A zero duration completes in its first
    // update.
    const Case cases[] = {
        {0, 0.3, 18}, {0, 0.45, 27}, {0, 1.0, 60}, {0, 1.0 / 60, 1},
        {0, 0.0, 0},  {5, 0.25, 20}, {7, 0.1, 13}, {0, 0.31, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.createFrame << " + " << c.duration);
        FrameLoop loop;
        loop.Step(c.createFrame);
        TweenedFloat x{0.1f};
        int completedAt = -1;
        float valueBefore = 0;
        Tween t = loop.tweens.To(x.Get(), x.Set(), 0.7f, c.duration).OnComplete([&] {
            completedAt = loop.Frame();
        });
        // The cap of 1000 frames turns a tween that never ends into a failed check instead of a
        // hang. On exit valueBefore holds the value from just before the completing step.
        while (t.IsActive() && loop.Frame() < 1000) {
            valueBefore = x.v;
            loop.Step();
        }
        EXPECT_EQ(completedAt, c.completeFrame);
        // Compared without a tolerance, because the last update must write the end value itself;
        // an interpolated 0.1 + (0.7 - 0.1) may be off by a rounding step.
        EXPECT_EQ(x.v, 0.7f);
        if (c.duration > 0) {
            EXPECT_NE(valueBefore, 0.7f);
        }
    }
}

TEST(TweenTest, DefaultEaseIsOutQuadAndStartValueIsReadByTheFirstUpdate) {
    FrameLoop loop;
    TweenedFloat x;
    loop.tweens.To(x.Get(), x.Set(), 1.0f, 1.0);
    x.v = 0.5f;  // later in the same frame, before the tween step
    loop.Step();
    // No time has passed for the tween in frame 0, so this step only picks up 0.5 as the start
    // value. Had To() read it at creation, x would be back at 0.
    EXPECT_EQ(x.v, 0.5f);
    loop.Step(30);
    // Frames 1 to 30 are half of the 1 s duration. Out-quad gives 1 - (1 - 0.5)² = 0.75 of the way
    // from 0.5 to 1, which is 0.875.
    EXPECT_NEAR(x.v, 0.5f + 0.5f * 0.75f, 1e-5f);
}

TEST(TweenTest, VectorsColoursAndRotationsEndExactly) {
    FrameLoop loop;
    glm::vec2 a(0);
    glm::vec3 b(1, 2, 3);
    glm::vec4 colour(1, 1, 1, 1);
    glm::quat q(1, 0, 0, 0);
    const glm::quat qEnd = glm::angleAxis(2.0f, glm::normalize(glm::vec3(1, 2, 3)));
    loop.tweens.To([&] { return a; }, [&](const glm::vec2& v) { a = v; }, glm::vec2(0.3f, -7.1f), 0.2);
    loop.tweens.To([&] { return b; }, [&](const glm::vec3& v) { b = v; }, glm::vec3(-0.1f, 0.2f, 9.9f), 0.2);
    loop.tweens.To([&] { return colour; }, [&](const glm::vec4& v) { colour = v; },
                   glm::vec4(0.2f, 0.4f, 0.6f, 0), 0.2);
    loop.tweens.To([&] { return q; }, [&](const glm::quat& v) { q = v; }, qEnd, 0.2);
    // The tweens last 0.2 s, or 12 frames, so frames 0 to 5 leave them all under way.
    loop.Step(6);
    EXPECT_NE(b, glm::vec3(-0.1f, 0.2f, 9.9f));
    // Blending the four quaternion components without normalising would make q shorter than 1
    // between its two ends.
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    // Runs frames 6 to 12; the last of these completes all four tweens.
    loop.Step(7);
    EXPECT_EQ(loop.tweens.ActiveCount(), 0u);
    EXPECT_EQ(a, glm::vec2(0.3f, -7.1f));
    EXPECT_EQ(b, glm::vec3(-0.1f, 0.2f, 9.9f));
    EXPECT_EQ(colour, glm::vec4(0.2f, 0.4f, 0.6f, 0));
    EXPECT_EQ(q, qEnd);
}

TEST(TweenTest, TweensMadeInACallbackStartAtThatUpdateAndMoveFromTheNext) {
    for (const double duration : {0.0, 0.05}) {
        SCOPED_TRACE(duration);
        FrameLoop loop;
        TweenedFloat x, y{5};
        // Declared outside the callback that assigns it, so that the handle can be inspected after
        // the first tween has gone.
        Tween second;
        int secondDone = -1;
        loop.tweens.To(x.Get(), x.Set(), 1.0f, 0.1).OnComplete([&] {
            second = loop.tweens.To(y.Get(), y.Set(), 9.0f, duration).OnComplete([&] {
                secondDone = loop.Frame();
            });
        });
        loop.Step(7);  // frames 0..6; the first completes in frame 6
        // Even with zero duration the new tween must not finish within the pass that created it,
        // and y is still untouched.
        EXPECT_TRUE(second.IsActive());
        EXPECT_EQ(y.v, 5.0f);
        loop.StepUntil([&] { return !second.IsActive(); });
        // The second tween's time counts from frame 6: zero duration ends at the next update,
        // frame 7, and 0.05 s is 3 frames, so frame 9.
        EXPECT_EQ(secondDone, duration == 0 ? 7 : 9);
        EXPECT_EQ(y.v, 9.0f);
    }
}

TEST(TweenTest, WithTheEngineClockALateTweenStartsAtItsCreationTime) {
    for (const bool bound : {false, true}) {
        SCOPED_TRACE(bound);
        Clock clock;
        // A manager given the clock can read the current time when a tween is made; one given
        // nullptr knows time only through Update().
        TweenManager tweens(bound ? &clock : nullptr);
        TweenedFloat x;
        Tween t;
        int frame = 0;
        // t is inactive until it is created in frame 10, so the first ten frames must run whatever
        // IsActive() says.
        while (frame < 100 && (frame <= 10 || t.IsActive())) {
            clock.BeginFrame(1.0 / 60);
            ++frame;
            tweens.Update(clock.GameTime());
            if (frame == 10) t = tweens.To(x.Get(), x.Set(), 1.0f, 0.1);  // as from LateUpdate
        }
        // The tween lasts 6 frames. With the clock they count from frame 10, giving 16; without it
        // they count from the next update, frame 11, giving 17.
        EXPECT_EQ(frame, bound ? 16 : 17);
        EXPECT_EQ(x.v, 1.0f);
    }
}

TEST(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        int loops;
        int sampleFrame;
        float sample;
        int completeFrame;
        float end;
    };
    // 0 -> 1 over 0.5 s (30 frames), linear.
    const Case cases[] = {
        {LoopType::Restart, 3, 36, 0.2f, 90, 1.0f},     {LoopType::Yoyo, 3, 36, 0.8f, 90, 1.0f},
        {LoopType::Yoyo, 2, 45, 0.5f, 60, 0.0f},        {LoopType::Incremental, 3, 36, 1.2f, 90, 3.0f},
        {LoopType::Incremental, 2, 75, 1.5f, 60, 2.0f}, {LoopType::Restart, 1, 15, 0.5f, 30, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " x" << c.loops);
        FrameLoop loop;
        TweenedFloat x;
        float sampled = -1;
        Tween t = loop.tweens.To(x.Get(), x.Set(), 1.0f, 0.5).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        // The update callback must run after the setter in the same frame; otherwise the sample
        // would be one frame old, 0.1667 instead of 0.2 in the first case.
        t.OnUpdate([&] {
            if (loop.Frame() == c.sampleFrame) sampled = x.v;
        });
        EXPECT_DOUBLE_EQ(t.Duration(), 0.5 * c.loops);
        const int done = loop.StepUntil([&] { return !t.IsActive(); });
        EXPECT_EQ(done, c.completeFrame);
        // The incremental case with two loops samples at frame 75 but completes at 60, so its
        // callback never sees that frame and sampled stays at -1.
        if (c.sampleFrame <= c.completeFrame) {
            EXPECT_NEAR(sampled, c.sample, 1e-5f);
        }
        EXPECT_EQ(x.v, c.end);
    }
}

TEST(TweenTest, EndlessLoopsRunUntilKilledAndCompleteAtTheEndOfTheCurrentCycle) {
    struct Case {
        LoopType type;
        float atTenAndAQuarter;
        float endOfCycle;
    };
    // 10.25 s into 0.5 s cycles of 0 -> 1: cycle 20 (forward for yoyo), half way.
    const Case cases[] = {
        {LoopType::Restart, 0.5f, 1.0f}, {LoopType::Yoyo, 0.5f, 1.0f}, {LoopType::Incremental, 20.5f, 21.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        FrameLoop loop;
        TweenedFloat x;
        int completions = 0;
        Tween t = loop.tweens.To(x.Get(), x.Set(), 1.0f, 0.5)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, c.type)
                      .OnComplete([&] { ++completions; });
        loop.Step(616);  // frames 0..615
        EXPECT_TRUE(t.IsActive());
        EXPECT_EQ(t.Duration(), std::numeric_limits<double>::infinity());
        // Elapsed() counts across all cycles, 615 / 60 = 10.25 s, while Elapsed(false) counts
        // within the current one: 10.25 - 20 × 0.5 = 0.25 s.
        EXPECT_NEAR(t.Elapsed(), 10.25, 1e-9);
        EXPECT_NEAR(t.Elapsed(false), 0.25, 1e-9);
        EXPECT_NEAR(x.v, c.atTenAndAQuarter, 1e-4f);
        // An endless tween has no final value, so completing it jumps to the end of cycle 20. For
        // incremental that is 20 full steps plus the current one, 21.
        t.Kill(true);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(x.v, c.endOfCycle);
    }
}

TEST(TweenTest, PauseStopsTheClockAndPlayResumesWhereItWas) {
    FrameLoop loop;
    TweenedFloat x;
    Tween t = loop.tweens.To(x.Get(), x.Set(), 1.0f, 1.0).SetEase(Ease::Linear);
    loop.Step(31);  // frames 0..30
    t.Pause();      // in frame 31, whose tween step still moves it up to frame 31's time
    loop.Step();
    const float paused = x.v;
    EXPECT_NEAR(paused, 31.0f / 60, 1e-5f);
    // Frames 32 to 90 pass while paused and must change neither the value nor the elapsed time.
    loop.Step(59);
    EXPECT_EQ(x.v, paused);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(t.Elapsed(), 31.0 / 60, 1e-9);
    t.Play();  // in frame 91
    EXPECT_TRUE(t.IsPlaying());
    // 31 of the 60 frames were played before the pause. Frame 91 resumes from that point without
    // advancing, and the remaining 29 frames end in frame 120.
    EXPECT_EQ(loop.StepUntil([&] { return !t.IsActive(); }), 120);
    EXPECT_EQ(x.v, 1.0f);
}

TEST(TweenTest, APausedNewTweenReadsItsStartValueWhenPlayed) {
    FrameLoop loop;
    TweenedFloat x;
    // Paused before its first update, so the ten frames below must not fix the start value at 0.
    Tween t = loop.tweens.To(x.Get(), x.Set(), 1.0f, 0.5).SetEase(Ease::Linear).Pause();
    loop.Step(10);
    x.v = 0.5f;
    t.Play();
    loop.Step(16);  // 15 frames of play after the one that reads the start value
    // 15 frames are 0.25 s, half of the duration, so x is half way from 0.5 to 1.
    EXPECT_NEAR(x.v, 0.75f, 1e-5f);
}

TEST(TweenTest, KillWithAndWithoutCompleting) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        FrameLoop loop;
        TweenedFloat x;
        int updates = 0, completions = 0;
        Tween t = loop.tweens.To(x.Get(), x.Set(), 2.0f, 1.0).OnUpdate([&] { ++updates; }).OnComplete([&] {
            ++completions;
        });
        loop.Step(15);
        const float before = x.v;
        t.Kill(complete);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(x.v, complete ? 2.0f : before);
        EXPECT_EQ(completions, complete ? 1 : 0);
        // Frames 0 to 14 give 15 updates. Completing through Kill(true) writes the end value and
        // raises one more update before it returns, without waiting for a step.
        EXPECT_EQ(updates, complete ? 16 : 15);
        loop.Step(100);
        EXPECT_EQ(x.v, complete ? 2.0f : before);
        EXPECT_EQ(completions, complete ? 1 : 0);
        t.Kill(true);  // dead handle: nothing happens
        EXPECT_EQ(completions, complete ? 1 : 0);
    }
}

TEST(TweenTest, KillFromTheTweensOwnCallback) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        FrameLoop loop;
        TweenedFloat x;
        int updates = 0, completions = 0;
        // Declared before it is assigned because the callbacks below capture the handle by
        // reference.
        Tween t;
        t = loop.tweens.To(x.Get(), x.Set(), 2.0f, 1.0)
                .OnUpdate([&] {
                    // Kill(true) raises the update callback again from inside itself. Testing for
                    // exactly 10 stops that nested call, number 11, from killing once more.
                    if (++updates == 10) t.Kill(complete);
                })
                .OnComplete([&] {
                    ++completions;
                    t.Kill(true);  // already finished: ignored
                });
        loop.Step(10);
        const float atKill = x.v;
        EXPECT_FALSE(t.IsActive());
        loop.Step(100);
        // A second completion here would mean that the Kill(true) inside OnComplete had been
        // obeyed.
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_EQ(x.v, complete ? 2.0f : atKill);
        EXPECT_EQ(updates, complete ? 11 : 10);
    }
}

// An update callback may set its tween's next one: the running callback finishes with its captures
// intact and the new one takes over from the next frame; setting none from inside leaves it in place.
// The captured names are long enough to live on the heap, so that freeing a running callback shows.
TEST(TweenTest, UpdateCallbackSetFromInsideItselfTakesOverFromTheNextFrame) {
    enum class Then { Replace, ReplaceTwice, Clear };
    struct Case {
        Then then;
        bool sequence;
        const char* log;
    };
    const Case cases[] = {
        {Then::Replace, false, "aaBBBB"},     {Then::ReplaceTwice, false, "aaCCCC"},
        {Then::Clear, false, "aaaaaa"},       {Then::Replace, true, "aaBBBB"},
        {Then::ReplaceTwice, true, "aaCCCC"}, {Then::Clear, true, "aaaaaa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.then) << (c.sequence ? " sequence" : " tween"));
        FrameLoop loop;
        TweenedFloat x;
        std::string log;
        Tween t = loop.tweens.To(x.Get(), x.Set(), 1.0f, 1.0);
        Sequence s;
        // Held in a std::function so that the sequence cases can redirect it; the callback
        // captures set by reference and so uses whichever version is current.
        std::function<void(std::function<void()>)> set = [&](std::function<void()> f) {
            t.OnUpdate(std::move(f));
        };
        if (c.sequence) {
            // Once appended, the tween is driven by the sequence, and the callback under test is
            // the sequence's own.
            s = loop.tweens.CreateSequence().Append(t);
            set = [&](std::function<void()> f) { s.OnUpdate(std::move(f)); };
        }
        auto named = [&](char letter) {
            return [&log, name = std::string(40, letter)] { log += name.front(); };
        };
        int calls = 0;
        set([&, name = std::string(40, 'a')] {
            if (++calls == 2) {
                if (c.then == Then::Clear) set(nullptr);
                if (c.then != Then::Clear) set(named('B'));
                if (c.then == Then::ReplaceTwice) set(named('C'));
            }
            // Runs after set() has replaced the callback, so it still needs this closure's own
            // name. In the replace cases the second call logs 'a' and the four later frames log
            // the new letter.
            log += name.front();
        });
        loop.Step(6);
        EXPECT_EQ(log, c.log);
    }
}

TEST(TweenTest, KillFromAnotherTweensCallbackTakesEffectInTheSamePass) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        FrameLoop loop;
        TweenedFloat x, y;
        Tween victim;
        loop.tweens.To(x.Get(), x.Set(), 1.0f, 0.1).OnComplete([&] { victim.Kill(complete); });
        // The order of creation matters: the victim comes later in the pass, so a kill in frame 6
        // must stop it before it moves in that frame.
        victim = loop.tweens.To(y.Get(), y.Set(), 1.0f, 1.0);  // stepped after the first
        loop.Step(6);
        const float before = y.v;
        loop.Step();  // the first completes here and kills the second before its step
        EXPECT_FALSE(victim.IsActive());
        EXPECT_EQ(y.v, complete ? 1.0f : before);
    }
}

TEST(TweenTest, TargetDestroyedKillsTheTweenWithoutCompletingOrWriting) {
    for (const bool killWithComplete : {false, true}) {
        SCOPED_TRACE(killWithComplete);
        FrameLoop loop;
        TweenedFloat x;
        auto* target = new TweenTarget;
        int updates = 0, completions = 0;
        Tween t =
            loop.tweens.To(x.Get(), x.Set(), 1.0f, 0.5, target).OnUpdate([&] { ++updates; }).OnComplete([&] {
                ++completions;
            });
        loop.Step(10);
        const float before = x.v;
        delete target;
        // Kill(true) would normally write the end value and raise OnComplete; with the target gone
        // it must do neither. In the other run the next step has to notice the loss by itself.
        if (killWithComplete) t.Kill(true);
        // Goes well past the tween's 30 frames, so a tween that had survived would have completed.
        loop.Step(60);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(updates, 10);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(x.v, before);
    }
}

TEST(TweenTest, KillTweensOfAffectsOnlyThatTarget) {
    FrameLoop loop;
    TweenTarget a, b;
    TweenedFloat x, y;
    // One tween gets its target from SetTarget and the other from To()'s last argument; both ways
    // must be recognised.
    Tween ta = loop.tweens.To(x.Get(), x.Set(), 1.0f, 0.5).SetTarget(&a);
    Tween tb = loop.tweens.To(y.Get(), y.Set(), 1.0f, 0.5, &b);
    loop.Step();
    EXPECT_EQ(loop.tweens.KillTweensOf(a, true), 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_EQ(x.v, 1.0f);
    EXPECT_TRUE(tb.IsActive());
}

TEST(TweenTest, HandlesStayDeadWhenTheirSlotIsReused) {
    FrameLoop loop;
    TweenedFloat x, y;
    Tween old = loop.tweens.To(x.Get(), x.Set(), 1.0f, 0.0);
    loop.Step();
    EXPECT_FALSE(old.IsActive());
    const std::size_t pool = loop.tweens.PoolSize();
    Tween fresh = loop.tweens.To(y.Get(), y.Set(), 1.0f, 0.5);
    // An unchanged pool size shows that the new tween took over the finished one's slot, which is
    // what makes the stale handle below a real test.
    EXPECT_EQ(loop.tweens.PoolSize(), pool);
    old.Kill();
    old.Pause();
    // If this reached the new tween it would loop for ever and the completing frame below would
    // never come.
    old.SetLoops(-1);
    EXPECT_TRUE(fresh.IsPlaying());
    // Created in frame 1, it needs 30 more frames.
    EXPECT_EQ(loop.StepUntil([&] { return !fresh.IsActive(); }), 31);
    EXPECT_EQ(y.v, 1.0f);

    Tween none;
    // Calls on a handle that never had a tween can still be chained and do nothing, so the failing
    // callback must not run.
    none.SetEase(Ease::InBack).OnComplete([] { FAIL(); }).Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Duration(), 0.0);
}

TEST(TweenTest, StorageIsReusedAcrossWavesOfTweens) {
    FrameLoop loop;
    std::vector<TweenedFloat> values(50);
    for (int wave = 0; wave < 20; ++wave) {
        for (TweenedFloat& v : values) loop.tweens.To(v.Get(), v.Set(), static_cast<float>(wave), 0.05);
        // 0.05 s is 3 frames, plus the one that reads the start value, so each wave ends before
        // the next begins and its slots can be reused.
        loop.Step(4);
        EXPECT_EQ(loop.tweens.ActiveCount(), 0u);
    }
    EXPECT_LE(loop.tweens.PoolSize(), values.size());
    EXPECT_EQ(values.back().v, 19.0f);
}

}  // namespace
}  // namespace bw
