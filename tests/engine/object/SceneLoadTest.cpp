/*
 * Checks when a requested scene load takes effect, what survives it and what a bad request leaves
 * behind. The fixture feeds the engine from an in-memory scene source: a load request asks it for
 * a prepared scene, and at the end of the frame the engine swaps scenes, with Build making the new
 * objects. Recorders on those objects write their lifecycle calls to the journal, which the tests
 * clear and compare so that the order of teardown and set-up becomes visible.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/object/Engine.hpp"
#include "engine/object/Recorder.hpp"
#include "engine/time/ManualClock.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;

// Scenes made of Recorders named after the scene, with a build order.
class CodeScenes : public SceneSource {
public:
    // Build is const and makes new objects on each call, so one prepared scene can serve repeated
    // loads, such as boot, menu and boot again.
    struct Made : PreparedScene {
        std::string name, path;
        int index;
        std::vector<std::string> objects;
        const std::string& Name() const override { return name; }
        int BuildIndex() const override { return index; }
        const std::string& Path() const override { return path; }
        void Build(Engine& engine, Scene&) const override {
            // Frame logging is switched off on every Recorder made here, so the expected journals
            // hold no Update lines however many frames run.
            for (const auto& o : objects)
                engine.CreateGameObject(o).AddComponent<Recorder>().logFrames = false;
        }
    };
    std::vector<std::shared_ptr<Made>> scenes;

    void Add(std::string name, std::vector<std::string> objects) {
        auto s = std::make_shared<Made>();
        s->name = std::move(name);
        // Taken before the push, so the build index equals the position in the vector: boot gets 0
        // and menu gets 1.
        s->index = static_cast<int>(scenes.size());
        s->objects = std::move(objects);
        scenes.push_back(s);
    }
    std::shared_ptr<const PreparedScene> Prepare(std::string_view name) override {
        for (auto& s : scenes)
            if (s->name == name) return s;
        throw SceneLoadError("unknown scene \"" + std::string(name) + "\"");
    }
    std::shared_ptr<const PreparedScene> Prepare(int index) override {
        // The range is checked while the index is still signed; a negative one cast to size_t
        // would become a huge position.
        if (index < 0 || index >= static_cast<int>(scenes.size()))
            throw SceneLoadError("no scene with build index " + std::to_string(index));
        return scenes[static_cast<std::size_t>(index)];
    }
};

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Recorder::Register();
        source = std::make_shared<CodeScenes>();
        source->Add("boot", {"boot.a", "boot.b"});
        source->Add("menu", {"menu.a"});
        engine.SetSceneSource(source);
        // LoadScene only queues the scene; FinishFrame carries the load out. The Awake and
        // OnEnable lines of boot are then cleared, but its Starts are still to come in the first
        // Tick.
        engine.LoadScene("boot");
        engine.FinishFrame();
        Journal::Clear();
    }
    std::shared_ptr<CodeScenes> source;
    Engine engine;
    ManualClock clock;
};

TEST_F(SceneLoadTest, LoadHappensAtTheEndOfTheFrame) {
    engine.Tick(clock);  // Starts of the boot scene
    Journal::Clear();
    engine.LoadScene(1);
    EXPECT_EQ(engine.ActiveScene().Name(), "boot");
    EXPECT_TRUE(engine.SceneLoadPending());
    engine.Tick(clock);
    EXPECT_EQ(engine.ActiveScene().Name(), "menu");
    EXPECT_EQ(engine.ActiveScene().BuildIndex(), 1);
    // The old scene is taken down completely, object by object and OnDisable before OnDestroy,
    // before the new one wakes. No Start is listed, because the swap comes after this frame's
    // Starts; it shows up in the next Tick.
    EXPECT_THAT(Journal::Lines(), ElementsAre("boot.a.OnDisable", "boot.a.OnDestroy", "boot.b.OnDisable",
                                              "boot.b.OnDestroy", "menu.a.Awake", "menu.a.OnEnable"));
    Journal::Clear();
    engine.Tick(clock);
    EXPECT_THAT(Journal::Lines(), ElementsAre("menu.a.Start"));
}

TEST_F(SceneLoadTest, PersistentObjectsOutliveLoads) {
    GameObject& service = engine.CreateGameObject("service");
    Transform& child = engine.CreateGameObject("child", &service.GetTransform()).GetTransform();
    service.AddComponent<Recorder>().logFrames = false;
    // Called on the parent alone, yet the child made earlier must become persistent with it.
    engine.DontDestroyOnLoad(service);
    EXPECT_TRUE(child.GetGameObject().IsPersistent());
    Ref<GameObject> ref(service);
    engine.LoadScene("menu");
    engine.Tick(clock);
    engine.LoadScene("boot");
    engine.Tick(clock);
    ASSERT_TRUE(ref);
    EXPECT_EQ(child.Parent(), &service.GetTransform());
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 3u);  // boot.a, boot.b, service
}

TEST_F(SceneLoadTest, UnknownSceneThrowsAndChangesNothing) {
    EXPECT_THROW(engine.LoadScene("nowhere"), SceneLoadError);
    // Only indices 0 and 1 exist. Both requests must throw before anything is queued, so the next
    // frame end has no load to perform.
    EXPECT_THROW(engine.LoadScene(7), SceneLoadError);
    EXPECT_FALSE(engine.SceneLoadPending());
    engine.Tick(clock);
    EXPECT_EQ(engine.ActiveScene().Name(), "boot");
    EXPECT_EQ(engine.ActiveScene().Objects().size(), 2u);
}

}  // namespace
}  // namespace bw::test
