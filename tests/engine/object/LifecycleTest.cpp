/*
 * Checks when the engine calls the lifecycle methods of behaviours and in what order, from waking
 * to destruction. Recorder components note their calls in the shared Journal; a test creates
 * objects, ticks or finishes frames, and compares the lines taken with the exact list expected.
 * Taking empties the journal, so each comparison covers only what happened since the last one.
 * Other tests follow Ref handles and object lookup through destruction.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/object/Engine.hpp"
#include "engine/object/Recorder.hpp"
#include "engine/time/AsyncResult.hpp"
#include "engine/time/ManualClock.hpp"
#include "engine/time/Routine.hpp"
#include "engine/time/WaitCondition.hpp"
#include "engine/tween/TweenManager.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Recorder::Register(); }
    // Outside a construction batch the recorder wakes during this call, so Awake and OnEnable are
    // already in the journal when it returns. Tests not interested in them call Take() first. The
    // engine owns the result.
    Recorder& Make(const std::string& name, Transform* parent = nullptr) {
        return engine.CreateGameObject(name, parent).AddComponent<Recorder>();
    }
    std::vector<std::string> Take() { return Journal::Take(); }

    Engine engine;
    ManualClock clock;  // 1/60 s frames
};

// The routine holds only a reference, so the recorder must live until it resumes.
Routine NoteAfterOneFrame(Recorder& r) {
    co_await NextFrame();
    r.Note("routine");
}

TEST_F(LifecycleTest, FrameOrderWithinOneFrame) {
    Recorder& r = Make("a");
    // Even with a delay of 0 the call waits for the frame, after Update.
    r.Invoke("Ping", 0);
    r.StartRoutine(NoteAfterOneFrame(r));
    float value = 0;
    // At 0.01 s the tween is shorter than the 0.02 s frame, so it completes within it and its note
    // shows its place in the order.
    engine.Tweens().To([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 0.01).OnComplete([&] {
        r.Note("tween");
    });
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));
    // 0.02 s frame: exactly one fixed step.
    engine.Tick(0.02);
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.Ping", "a.routine", "a.tween",
                                    "a.LateUpdate"));
}

TEST_F(LifecycleTest, BatchAwakesAllInCreationOrderBeforeAnyStart) {
    // Holds back Awake and OnEnable until EndConstruction().
    engine.BeginConstruction();
    Make("a");
    Make("b");
    EXPECT_TRUE(Take().empty());  // fields are applied before anything wakes
    engine.EndConstruction();
    // One sixtieth of a second is shorter than a fixed step, so no FixedUpdate appears in the
    // list.
    engine.Tick(1.0 / 60);
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                                    "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

// Created during Update: awake at once, no Update in that frame, Start before its first Update.
class Spawner : public Behaviour {
public:
    int spawned = 0;
    void Update() override {
        // The count goes up at every Update, but only the first one finds 0, so the second frame
        // adds no further child.
        if (spawned++ == 0) GetGameObject().GetEngine().CreateGameObject("child").AddComponent<Recorder>();
    }
};

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateJoinsAfterTheWalk) {
    engine.CreateGameObject("spawner").AddComponent<Spawner>();
    engine.Tick(1.0 / 60);
    EXPECT_THAT(Take(), ElementsAre("child.Awake", "child.OnEnable"));
    engine.Tick(1.0 / 60);  // 0.033 s: the first fixed step falls in this frame
    EXPECT_THAT(Take(), ElementsAre("child.Start", "child.FixedUpdate", "child.Update", "child.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    engine.BeginConstruction();
    Recorder& r = Make("a");
    // Switched off while the batch is still open, so EndConstruction() finds it inactive and does
    // not wake it.
    r.GetGameObject().SetActive(false);
    engine.EndConstruction();
    engine.Tick(1.0 / 60);
    EXPECT_TRUE(Take().empty());
    r.GetGameObject().SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));
    // Leaves the per-frame calls out of the journal; Start is still noted.
    r.logFrames = false;
    engine.Tick(1.0 / 60);
    EXPECT_THAT(Take(), ElementsAre("a.Start"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtree) {
    Recorder& parent = Make("p");
    Recorder& child = Make("c", &parent.GetTransform());
    parent.logFrames = child.logFrames = false;
    engine.Tick(1.0 / 60);
    Take();
    parent.GetGameObject().SetActive(false);
    EXPECT_FALSE(child.GetGameObject().ActiveInHierarchy());
    // The child's own flag stays set, which is why activating the parent brings it back without
    // touching the child.
    EXPECT_TRUE(child.GetGameObject().ActiveSelf());
    EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "c.OnDisable"));
    // Switched on so that an Update wrongly reaching the inactive child would be noted.
    child.logFrames = true;
    engine.Tick(1.0 / 60);
    EXPECT_TRUE(Take().empty());
    parent.GetGameObject().SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("p.OnEnable", "c.OnEnable"));
}

// Moves another object to the root of the scene when it is disabled.
class ReparentOnDisable : public Recorder {
public:
    Transform* moved = nullptr;
    void OnDisable() override {
        // Notes first, so the journal shows this object before the move has any effect.
        Recorder::OnDisable();
        if (moved != nullptr) moved->SetParent(nullptr);
    }
};

TEST_F(LifecycleTest, DeactivationWalksTheChildrenAsTheyWereWhenItBegan) {
    Recorder& parent = Make("p");
    auto& first = engine.CreateGameObject("c0", &parent.GetTransform()).AddComponent<ReparentOnDisable>();
    Make("g", &first.GetTransform());
    Make("c1", &parent.GetTransform());
    Recorder& last = Make("c2", &parent.GetTransform());
    // c0 comes before c2 among the children of p, so the move happens while c2 is still waiting
    // its turn.
    first.moved = &last.GetTransform();
    Take();
    parent.GetGameObject().SetActive(false);
    // c2 left the subtree during the walk and is still switched off with it, as it was a child
    // when the walk began.
    EXPECT_THAT(Take(),
                ElementsAre("p.OnDisable", "c0.OnDisable", "g.OnDisable", "c1.OnDisable", "c2.OnDisable"));
    // The move itself went through: c2 is now a root, and inactive by its own state, as no parent
    // is left to switch it off.
    EXPECT_EQ(last.GetTransform().Parent(), nullptr);
    EXPECT_FALSE(last.GetGameObject().ActiveInHierarchy());
}

TEST_F(LifecycleTest, DeactivationReachesEveryObjectOfAWideDeepTree) {
    // More grandchildren than the walk has room for at first, under the first of two children: the
    // walk over the two goes on after the nested one has needed more room.
    constexpr int kGrandchildren = 300;
    Recorder& root = Make("r");
    Recorder& wide = Make("w", &root.GetTransform());
    for (int i = 0; i < kGrandchildren; ++i) Make("g" + std::to_string(i), &wide.GetTransform());
    Make("n", &root.GetTransform());
    Take();
    root.GetGameObject().SetActive(false);
    const std::vector<std::string> notes = Take();
    // The three besides the grandchildren are r, w and n. It has to be an ASSERT because the lines
    // below index into the list.
    ASSERT_EQ(notes.size(), static_cast<std::size_t>(kGrandchildren) + 3);
    EXPECT_EQ(notes[0], "r.OnDisable");
    EXPECT_EQ(notes[1], "w.OnDisable");
    // r and w take the first two places, so g0 is at 2, g299 at 301 and n last at 302.
    for (int i = 0; i < kGrandchildren; ++i)
        EXPECT_EQ(notes[static_cast<std::size_t>(i) + 2], "g" + std::to_string(i) + ".OnDisable");
    EXPECT_EQ(notes.back(), "n.OnDisable");
    root.GetGameObject().SetActive(true);
    // Switching on reaches the same 303 objects with one OnEnable for each.
    EXPECT_EQ(Take().size(), static_cast<std::size_t>(kGrandchildren) + 3);
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwakeButNotEnabled) {
    engine.BeginConstruction();
    Recorder& r = Make("a");
    r.SetEnabled(false);
    engine.EndConstruction();
    EXPECT_THAT(Take(), ElementsAre("a.Awake"));
    engine.Tick(1.0 / 60);
    EXPECT_TRUE(Take().empty());
    r.SetEnabled(true);
    r.logFrames = false;
    engine.Tick(1.0 / 60);
    // OnEnable comes from SetEnabled() itself, while Start waits for the next frame.
    EXPECT_THAT(Take(), ElementsAre("a.OnEnable", "a.Start"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    Recorder& parent = Make("p");
    Recorder& child = Make("c", &parent.GetTransform());
    parent.logFrames = child.logFrames = false;
    // Handles to both components and to the parent object, to show that destroying the parent
    // empties them together.
    Ref<Recorder> parentRef(parent), childRef(child);
    Ref<GameObject> objectRef(parent.GetGameObject());
    engine.Tick(1.0 / 60);
    Take();

    engine.Destroy(parent.GetGameObject());
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    EXPECT_TRUE(Take().empty());
    engine.FinishFrame();
    // Each object finishes its own OnDisable and OnDestroy before the next begins, parent first.
    EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(engine.ActiveScene().Objects().empty());
    EXPECT_TRUE(engine.ActiveScene().Roots().empty());
}

TEST(RefDeathTest, ArrowOrStarOnAMissingTargetStopsWithTheHandlesType) {
#ifdef NDEBUG
    // With NDEBUG defined assertions are compiled out, so there would be no death to observe.
    GTEST_SKIP() << "the check is an assertion";
#else
    Engine engine;
    GameObject& gone = engine.CreateGameObject("gone");
    Ref<GameObject> dead(gone);
    Ref<Transform> deadTransform(gone.GetTransform());
    engine.Destroy(gone);
    engine.FinishFrame();
    ASSERT_EQ(dead.Get(), nullptr);  // the null test stays quiet
    // EXPECT_DEATH runs the statement in a child process, so this test carries on with the next
    // check afterwards.
    EXPECT_DEATH((void)dead->Name(), R"(Ref<GameObject> dereferenced after its target was destroyed)");
    EXPECT_DEATH((void)*deadTransform, R"(Ref<Transform> dereferenced after its target was destroyed)");
    // A handle that never had a target gives a different message from one whose target was
    // destroyed.
    const Ref<Recorder> empty;
    EXPECT_DEATH((void)empty->logFrames, R"(Ref<test::Recorder> dereferenced without a target)");
#endif
}

TEST_F(LifecycleTest, StaleRefStaysNullWhenItsSlotIsReused) {
    GameObject& first = engine.CreateGameObject("first");
    Ref<GameObject> stale(first);
    const auto slot = first.Slot();
    engine.Destroy(first);
    engine.FinishFrame();
    GameObject* reused = nullptr;
    // The freed slot need not be the first handed out, so up to eight objects are created until
    // one lands in it.
    for (int i = 0; i < 8 && reused == nullptr; ++i) {
        GameObject& o = engine.CreateGameObject("again");
        if (o.Slot() == slot) reused = &o;
    }
    // Without a reused slot the check on the stale handle would prove nothing. That handle has to
    // tell the old object from the new one although both have the same slot.
    ASSERT_NE(reused, nullptr);
    EXPECT_FALSE(stale);
    EXPECT_TRUE(Ref<GameObject>(reused));
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
    Recorder& r = Make("a");
    r.logFrames = false;
    Ref<Recorder> ref(r);
    engine.Destroy(r.GetGameObject(), 0.5);
    // Half speed turns the delay of 0.5 s into a full second of clock time, 60 frames. The scale
    // changes after the request, so the delay must be counted in game time as it passes.
    engine.GetClock().SetTimeScale(0.5);
    for (int i = 0; i < 59; ++i) engine.Tick(clock);  // 0.4917 s of game time
    EXPECT_TRUE(ref);
    engine.Tick(clock);  // 0.5 s
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    Recorder& r = Make("a");
    r.logFrames = false;
    GameObject& o = r.GetGameObject();
    // Only the component is passed, so the object and its transform stay.
    engine.Destroy(r);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);  // destroy-requested components are not found
    engine.FinishFrame();
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"));
    EXPECT_EQ(o.Components().size(), 1u);  // only the transform is left
}

TEST_F(LifecycleTest, EngineShutdownRunsOnDestroy) {
    {
        // The inner scope destroys this engine without a last frame, so its shutdown alone must
        // produce the notes.
        Engine inner;
        inner.CreateGameObject("x").AddComponent<Recorder>();
        Take();
    }
    EXPECT_THAT(Take(), ElementsAre("x.OnDisable", "x.OnDestroy"));
    // Once the inner engine is gone the fixture's engine is the current one.
    EXPECT_EQ(&Engine::Current(), &engine);
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveObjects) {
    Recorder& a = Make("a");
    Recorder& b = Make("b");
    Recorder& c = Make("c");
    b.GetGameObject().SetActive(false);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), &a);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{&a, &c}));
    // The frame is not finished, yet a is passed over as soon as its destruction is requested; b
    // is inactive, which leaves c.
    engine.Destroy(a.GetGameObject());
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), &c);
}

}  // namespace
}  // namespace bw::test
