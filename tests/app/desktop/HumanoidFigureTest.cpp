/*
 * Checks how a humanoid figure picks its gait from animators, how its legs swing over time and
 * which coloured pieces it is built from. The gait test runs through live game objects and a
 * loaded controller, while the other two call the figure's static functions with a gait and a time
 * and inspect the numbers or pieces that come back. The fixture points the shared animator folder
 * at the game content before each test and puts it back afterwards, so controllers must be loaded
 * inside a test body.
 */
#include "app/desktop/HumanoidFigure.hpp"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimationFiles.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/log/LogCapture.hpp"
#include "engine/object/Engine.hpp"

namespace bw::test {
namespace {

// The game's own humanoid animator, as the thief and the guards use it.
class HumanoidFigureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before the folder is replaced, since TearDown needs the old value; the setting is
        // static and outlives the fixture.
        previous_ = AnimationFiles::Folder();
        AnimationFiles::SetFolder(std::filesystem::path(BW_CONTENT_DIR) / "animators");
    }
    void TearDown() override { AnimationFiles::SetFolder(previous_); }

    Engine engine;

private:
    std::filesystem::path previous_;
};

TEST_F(HumanoidFigureTest, GaitComesFromTheNearestAnimatorsRunAndWalk) {
    LogCapture log;
    GameObject& guard = engine.CreateGameObject("guard");
    Animator& animator = guard.AddComponent<Animator>();
    ASSERT_TRUE(animator.SetController("humanoid"));
    // The model has no animator of its own yet, so its gait has to come from the parent guard.
    GameObject& model = engine.CreateGameObject("model", &guard.GetTransform());
    struct Case {
        bool run, walk;
        HumanoidFigure::Gait gait;
    };
    // With both booleans set, run wins over walk.
    const Case cases[] = {{false, false, HumanoidFigure::Gait::Idle},
                          {false, true, HumanoidFigure::Gait::Walk},
                          {true, false, HumanoidFigure::Gait::Run},
                          {true, true, HumanoidFigure::Gait::Run}};
    for (const Case& c : cases) {
        animator.SetBool("run", c.run);
        animator.SetBool("walk", c.walk);
        EXPECT_EQ(HumanoidFigure::GaitOf(model), c.gait) << c.run << c.walk;
    }

    // A nearer animator without those booleans stands still, and asking it logs nothing.
    Animator& chest = model.AddComponent<Animator>();
    // The guard above still has run and walk true from the last case, so a lookup that went past
    // the chest would give Run instead of Idle.
    ASSERT_TRUE(chest.SetController("chest"));
    const std::size_t before = log.Lines().size();  // the chest's own events have no handler here
    EXPECT_EQ(HumanoidFigure::GaitOf(model), HumanoidFigure::Gait::Idle);
    EXPECT_EQ(HumanoidFigure::GaitOf(engine.CreateGameObject("statue")), HumanoidFigure::Gait::Idle);
    EXPECT_EQ(log.Lines().size(), before);
}

TEST_F(HumanoidFigureTest, LegsSwingOppositeAndRunningSwingsFurtherAndFaster) {
    using G = HumanoidFigure::Gait;
    EXPECT_EQ(HumanoidFigure::LegSwing(G::Idle, 0.3), 0.0f);
    float walkPeak = 0, runPeak = 0;
    for (int i = 0; i < 200; ++i) {
        // Samples times 0 to 0.995 in steps of 0.005; the peak starts at 0, so only forward swings
        // count.
        walkPeak = std::max(walkPeak, HumanoidFigure::LegSwing(G::Walk, i / 200.0));
        runPeak = std::max(runPeak, HumanoidFigure::LegSwing(G::Run, i / 200.0));
    }
    EXPECT_NEAR(walkPeak, HumanoidFigure::kWalkSwing, 0.5f);
    EXPECT_NEAR(runPeak, HumanoidFigure::kRunSwing, 0.5f);
    // Half a stride later the swing is reversed.
    const double t = 0.1;
    EXPECT_NEAR(HumanoidFigure::LegSwing(G::Walk, t + 0.5 / HumanoidFigure::kWalkRate),
                -HumanoidFigure::LegSwing(G::Walk, t), 1e-3);

    // Mid-stride, the two feet are apart along the facing direction, one ahead and one behind.
    HumanoidFigure::Look look;
    std::vector<HumanoidFigure::Piece> pieces;
    // A quarter of a stride, where the swing is at its widest.
    HumanoidFigure::Build(look, G::Run, 0.25 / HumanoidFigure::kRunRate, pieces);
    ASSERT_GE(pieces.size(), 2u);
    // The first two pieces must be the legs. The foot is the capsule's lower end, half its height
    // down its own axis, and w = 1 lets the piece's translation apply.
    const glm::vec3 footA = pieces[0].local * glm::vec4(0, -0.5f * pieces[0].capsuleHeight, 0, 1);
    const glm::vec3 footB = pieces[1].local * glm::vec4(0, -0.5f * pieces[1].capsuleHeight, 0, 1);
    EXPECT_GT(footA.z, 0.3f);
    EXPECT_LT(footB.z, -0.3f);
}

TEST_F(HumanoidFigureTest, PartsDrawTheirOwnPiecesInTheirColoursAtTheirHeight) {
    HumanoidFigure::Look look;
    look.color = {1, 0, 0, 1};
    look.secondaryColor = {0, 0, 1, 1};
    look.height = 2.0f;
    // Highest y reached by a point half a unit up each piece's own axis, after its transform.
    auto top = [](const std::vector<HumanoidFigure::Piece>& pieces) {
        float y = -1;
        for (const auto& p : pieces) y = std::max(y, (p.local * glm::vec4(0, 0.5f, 0, 1)).y);
        return y;
    };
    std::vector<HumanoidFigure::Piece> whole, head, body;
    HumanoidFigure::Build(look, HumanoidFigure::Gait::Idle, 0, whole);
    look.part = "head";
    HumanoidFigure::Build(look, HumanoidFigure::Gait::Idle, 0, head);
    look.part = "body";
    HumanoidFigure::Build(look, HumanoidFigure::Gait::Idle, 0, body);
    // Head and body together must account for the whole figure's piece count, with none dropped or
    // drawn twice.
    EXPECT_EQ(whole.size(), head.size() + body.size());
    EXPECT_NEAR(top(whole), 2.0f, 0.1f);
    EXPECT_NEAR(top(head), 2.0f, 0.1f);
    // With the head reaching at least 1.9, this keeps the body's top more than 0.2 below it.
    EXPECT_LT(top(body), 1.7f);
    // The body wears the main colour on its torso and the second on its legs; the head has skin
    // and hair in the second colour.
    auto has = [](const std::vector<HumanoidFigure::Piece>& pieces, const Color& c) {
        // Exact float comparison with alpha ignored, so Build must pass colours through unshaded.
        for (const auto& p : pieces)
            if (p.color.r == c.r && p.color.g == c.g && p.color.b == c.b) return true;
        return false;
    };
    EXPECT_TRUE(has(body, look.color));
    EXPECT_TRUE(has(body, look.secondaryColor));
    EXPECT_TRUE(has(head, HumanoidFigure::kSkin));
    EXPECT_TRUE(has(head, look.secondaryColor));
    EXPECT_FALSE(has(head, look.color));
}

}  // namespace
}  // namespace bw::test
