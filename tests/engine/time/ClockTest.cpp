/*
 * Drives an Engine with a ManualClock in 1/60 s frames and checks how game time, unscaled time and
 * fixed steps advance. Time passes only when the test calls Tick, so the expected values follow
 * from the number of frames.
 */
#include <gtest/gtest.h>

#include "engine/object/Engine.hpp"
#include "engine/time/ManualClock.hpp"

namespace bw::test {
namespace {

class FixedCounter : public Behaviour {
public:
    int fixed = 0;
    double lastFixedDelta = 0;
    void FixedUpdate() override {
        // DeltaTime is read inside the fixed step, where it has to be the 0.02 s step and not the
        // frame length.
        ++fixed;
        lastFixedDelta = DeltaTime();
    }
};

TEST(ClockTest, FixedStepsFollowGameTime) {
    struct Case {
        double scale;
        int frames;
        int fixedSteps;
    };
    // 1/60 s frames against a 0.02 s step: 50 steps a game second.
    for (const Case c :
         {Case{1.0, 60, 50}, Case{1.0, 600, 500}, Case{0.5, 60, 25}, Case{0.0, 60, 0}, Case{2.0, 30, 50}}) {
        Engine engine;
        ManualClock clock;
        auto& counter = engine.CreateGameObject("c").AddComponent<FixedCounter>();
        engine.GetClock().SetTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i) engine.Tick(clock);
        // At scale 0.5, 60 frames make 0.5 s of game time, hence 25 steps.
        EXPECT_EQ(counter.fixed, c.fixedSteps) << "scale " << c.scale;
        EXPECT_NEAR(engine.GetClock().GameTime(), c.frames / 60.0 * c.scale, 1e-9);
        EXPECT_NEAR(engine.GetClock().UnscaledTime(), c.frames / 60.0, 1e-9);
        // At scale 0 no fixed step runs and lastFixedDelta keeps its initial 0.
        if (c.fixedSteps > 0) {
            EXPECT_DOUBLE_EQ(counter.lastFixedDelta, 0.02);
        }
    }
}

TEST(ClockTest, GameTimeRunsOnAcrossSceneLoads) {
    struct EmptyScene : PreparedScene {
        std::string name = "next", path;
        const std::string& Name() const override { return name; }
        int BuildIndex() const override { return 1; }
        const std::string& Path() const override { return path; }
        void Build(Engine&, Scene&) const override {}
    };
    Engine engine;
    ManualClock clock;
    for (int i = 0; i < 30; ++i) engine.Tick(clock);
    engine.LoadScene(std::make_shared<EmptyScene>());
    engine.Tick(clock);
    EXPECT_EQ(engine.ActiveScene().Name(), "next");
    // The loading tick counts too: 30 + 1 frames. A clock restarted by the load would read about
    // 1/60.
    EXPECT_NEAR(engine.GetClock().GameTime(), 31 / 60.0, 1e-9);
}

}  // namespace
}  // namespace bw::test
