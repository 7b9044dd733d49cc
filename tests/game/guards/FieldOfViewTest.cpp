/*
 * Tests a guard's vision cone in two respects: which thief positions make the guard react, and the
 * fan mesh that shows the cone. The cone tests go through LoadCone first, because guard, view and
 * thief are null until it has run. A find is read from the guard's status, which goes from walk to
 * beforeFollow. The mesh tests build the fan with DrawFieldOfView and read its vertices back in
 * the guard's local space. Colour and pattern, chosen by name in ViewVisual, are checked on the
 * cone's renderer.
 */
#include "game/guards/FieldOfView.hpp"

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/object/SceneLoadError.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/guards/GuardFixture.hpp"
#include "game/guards/ViewVisual.hpp"

namespace bw::test {
namespace {

class FieldOfViewTest : public ConeFixture {
protected:
    // Vertex 0 is the fan's centre, so the rim is what follows it, in ray order from left to
    // right. The mesh must have been built: with no vertices, begin() + 1 would lie past the end.
    std::vector<glm::vec3> Rim() const {
        const auto& v = view->viewMesh->Vertices();
        return {v.begin() + 1, v.end()};
    }
};

TEST_F(FieldOfViewTest, DetectionTakesAngleRangeAndHeightIn3D) {
    struct Case {
        glm::vec3 thief;
        bool seen;
        const char* what;
    };
    // The default cone reaches 6 m and opens 90 degrees, 45 to each side. The range limit still
    // counts as seen, the half angle does not. Height counts in both checks: {0, 3, 5} is 31
    // degrees up and 5.83 m away, so seen; {0, 4, 3} is 5 m away but 53 degrees up; {0, 2, 5.8} is
    // only 19 degrees up but 6.14 m away.
    const Case cases[] = {
        {{0, 0.3f, 5}, true, "straight ahead"},
        {{0, 0, 6}, true, "exactly at the view radius"},
        {{0, 0, 6.05f}, false, "just beyond the view radius"},
        {{4 * std::sin(0.7679449f), 0, 4 * std::cos(0.7679449f)}, true, "44 degrees off"},
        {{-4 * std::sin(0.7853982f), 0, 4 * std::cos(0.7853982f)},
         false,
         "45 degrees off, half the view angle"},
        {{0, 0, -3}, false, "behind"},
        {{0, 3, 5}, true, "above, inside the 3D cone and range"},
        {{0, 4, 3}, false, "above: ahead on the floor plan but 53 degrees up"},
        {{0, 2, 5.8f}, false, "above: in range on the floor plan, out of range in 3D"},
    };
    LoadCone();
    // Sees puts the guard back to walk and clears its cooldown before asking, so a find in one
    // case can't leak into the next.
    for (const Case& c : cases) EXPECT_EQ(Sees(c.thief), c.seen) << c.what;
}

TEST_F(FieldOfViewTest, WallsHideTheThiefAndEverythingElseIsLookedThrough) {
    // The obstacle mask holds layer 10 alone, which is Box's default layer. The crate on layer 0
    // and the guard on layer 9 therefore stay outside the mask.
    LoadCone(nlohmann::json::array(
        {Box("wall", "Wall", 3, 3, 2, 0.4f), Box("crate", "Untagged", -3, 3, 2, 0.4f, 0),
         Box("otherGuard", "Enemy", 0, 2, 0.6f, 0.6f, 9), Box("backWall", "Wall", 0, 5.5f, 2, 0.4f)}));
    // The sight line reaches x = 2 at z = 3, so it clips the left end of a wall that spans x 2 to
    // 4 and z 2.8 to 3.2.
    EXPECT_FALSE(Sees({3, 0.3f, 4.5f})) << "a wall in between";
    EXPECT_TRUE(Sees({-3, 0.3f, 4.5f})) << "a crate in between";
    // The back wall starts at z = 5.3, behind the thief at z = 4. A ray that ran on to the full
    // view radius would meet it and hide him wrongly.
    EXPECT_TRUE(Sees({0, 0.3f, 4})) << "a guard in between, a wall behind the thief";
}

TEST_F(FieldOfViewTest, TheGuardDecidesWhetherItMayDetectAndOnlyThenIsTheRayCast) {
    LoadCone();
    PlaceThief({0, 0.3f, 3});
    guard->ChangeStatus("walk");
    // The cooldown is a point in game time, not a duration, so one second from now blocks a find
    // at this moment.
    guard->canNextFind = engine.GetClock().GameTime() + 1;
    view->FindPlayer();
    EXPECT_EQ(guard->GetStatus(), "walk") << "still cooling down";
    // With the cooldown cleared, the thief's status is the one thing left that can hold the guard
    // back.
    guard->canNextFind = 0;
    thief->SetStatus("hideInBox");
    view->FindPlayer();
    EXPECT_EQ(guard->GetStatus(), "walk") << "a hidden thief is not found";
    thief->SetStatus("move");
    // A whole frame runs here in place of a direct FindPlayer call, which shows that the component
    // looks by itself.
    Frame();
    EXPECT_EQ(guard->GetStatus(), "beforeFollow") << "the cone looks every frame";
}

TEST_F(FieldOfViewTest, OpenFloorGivesAFanOfRimPointsOnTheViewCircleInTheGuardsSpace) {
    GuardSetup setup;
    setup.yaw = 90;               // local space: the fan looks the same whichever way the guard faces
    setup.meshResolution = 0.1f;  // 90 × 0.1 = 9 steps, 10 rays
    LoadCone({}, setup);
    view->DrawFieldOfView();
    const auto rim = Rim();
    ASSERT_EQ(rim.size(), 10u);
    // Ten rim points around one centre make nine triangles of three indices each.
    EXPECT_EQ(view->viewMesh->Triangles().size(), 9u * 3);
    EXPECT_EQ(view->viewMesh->Vertices()[0], glm::vec3(0.0f));
    for (std::size_t i = 0; i < rim.size(); ++i) {
        EXPECT_NEAR(glm::length(rim[i]), 6.0f, 1e-4f);
        // The angle is yaw from +Z in local space, hence atan2(x, z). Ray 0 lies at -45 degrees
        // and ray 9 at -45 + 90 = 45, so both borders of the cone have a ray.
        const float angle = std::atan2(rim[i].x, rim[i].z) * 57.29578f;
        EXPECT_NEAR(angle, -45.0f + 10.0f * static_cast<float>(i), 1e-3f) << "left to right, " << i;
    }
    const auto& t = view->viewMesh->Triangles();
    // Indices 24 to 26 are the ninth triangle. The first and last both start at the centre and go
    // on from left to right, which fixes the winding as well as the pairing of neighbours.
    EXPECT_EQ((std::vector<int>{t[0], t[1], t[2], t[24], t[25], t[26]}),
              (std::vector<int>{0, 1, 2, 0, 9, 10}));
    EXPECT_EQ(view->viewMesh->name, "View Mesh");
}

TEST_F(FieldOfViewTest, WallEdgesAddTheBisectedPointsOnlyWithIterations) {
    // Rays every 10° from -45° to 45°. A wall 3 m ahead from x = 0.5 to the right: the ray at 5°
    // passes its end and the one at 15° meets it (a hit edge); along the wall the distance jumps by
    // more than 0.5 between 35° and 45° (a distance edge).
    for (int iterations : {0, 4}) {
        SCOPED_TRACE(iterations);
        GuardSetup setup;
        setup.meshResolution = 0.1f;
        setup.edgeResolveIterations = iterations;
        LoadCone(nlohmann::json::array({Box("wall", "Wall", 5.5f, 3.2f, 10, 0.4f)}), setup);
        view->DrawFieldOfView();
        const auto rim = Rim();
        // Both edges add two points, one for each side of the edge: 10 + 2 × 2 = 14.
        ASSERT_EQ(rim.size(), iterations == 0 ? 10u : 14u);
        EXPECT_EQ(view->viewMesh->Triangles().size(), (rim.size() - 1) * 3);
        // The indices below exist only in the 14-point rim.
        if (iterations == 0) continue;
        // The six rays from -45 to 5 degrees fill rim[0] to rim[5], so the hit edge lands in
        // rim[6] and rim[7]. The rays at 15, 25 and 35 degrees follow as 8 to 10, the distance
        // edge as 11 and 12, and the ray at 45 degrees is last.
        const float degrees = std::atan2(rim[6].x, rim[6].z) * 57.29578f;
        EXPECT_NEAR(glm::length(rim[6]), 6.0f, 1e-3f) << "the free side of the wall's end";
        EXPECT_GT(degrees, 5.0f);
        EXPECT_LT(degrees, 15.0f);
        // The wall is 0.4 m thick, so a probe can also meet its end face at x = 0.5 with z up to
        // 3.4. The tolerance covers that face.
        EXPECT_LT(glm::distance(rim[7], glm::vec3(0.5f, 0, 3)), 0.4f) << "on the wall, at its end";
        // The ray at 35 degrees hits at 3 / cos 35° = 3.66 m and the one at 45 at 4.24 m, a jump
        // of 0.58. Both added points must lie on the wall between those two hits, x from 2.10 to
        // 3.
        for (int i : {11, 12}) {
            EXPECT_NEAR(rim[i].z, 3.0f, 1e-4f) << i;
            EXPECT_GT(rim[i].x, 3 * std::tan(35 * 0.01745329f)) << i;
            EXPECT_LT(rim[i].x, 3.0f) << i;
        }
        EXPECT_LT(rim[11].x, rim[12].x);
    }
}

TEST_F(FieldOfViewTest, EdgeSearchComparesEveryProbeWithTheFirstRayPassedIn) {
    // A wall straight across at z = 3: a ray at angle θ hits it at 3 / cos θ. With a threshold of
    // 0.3 the probe at 30° (3.46) is past the edge measured from the first ray (3.0), although it
    // is close to the 20° probe kept before it (3.19).
    GuardSetup setup;
    setup.edgeDstThreshold = 0.3f;
    setup.edgeResolveIterations = 3;
    LoadCone(nlohmann::json::array({Box("wall", "Wall", 0, 3.2f, 20, 0.4f)}), setup);
    const ViewCastInfo first = view->ViewCast(0);
    ASSERT_TRUE(first.hit);
    // The search halves 0 to 40 degrees three times. The probe at 20 is 0.19 beyond the first ray
    // and becomes the near side; 30 is 0.46 beyond and becomes the far side; 25 is 3.31, so 0.31
    // beyond, and replaces it. Measured from the last kept probe, 30 would be only 0.27 away and
    // the search would move towards 40 instead.
    const EdgeInfo edge = view->FindEdge(first, {true, {}, 10, 40});
    EXPECT_NEAR(edge.pointA.x, 3 * std::tan(20 * 0.01745329f), 1e-3f);
    EXPECT_NEAR(edge.pointB.x, 3 * std::tan(25 * 0.01745329f), 1e-3f);

    view->edgeResolveIterations = 0;
    // Without iterations no angle is probed, so neither point gets set.
    const EdgeInfo none = view->FindEdge(first, {true, {}, 10, 40});
    EXPECT_EQ(none.pointA, glm::vec3(0.0f));
    EXPECT_EQ(none.pointB, glm::vec3(0.0f));
}

TEST_F(FieldOfViewTest, DirFromAngleIsYawFromPlusZAndLocalAnglesAddTheGuardsYaw) {
    GuardSetup setup;
    setup.yaw = 90;
    LoadCone({}, setup);
    const glm::vec3 global = view->DirFromAngle(90, true);
    EXPECT_NEAR(global.x, 1, 1e-6f);
    EXPECT_NEAR(global.z, 0, 1e-6f);
    // The guard's yaw of 90 is added to the local 90, which gives 180 degrees and so -Z. The
    // global angle above ignores the yaw and gives +X.
    const glm::vec3 local = view->DirFromAngle(90, false);
    EXPECT_NEAR(local.x, 0, 1e-5f);
    EXPECT_NEAR(local.z, -1, 1e-5f);
}

TEST_F(FieldOfViewTest, AConeWithoutAStepIsRejectedWhenTheSceneLoads) {
    // The step count is angle times resolution, rounded with halves going to the even neighbour.
    // Plain rounding up of halves would turn the 2.5 below into 3.
    EXPECT_EQ(FieldOfView::StepCount(90, 1), 90);
    EXPECT_EQ(FieldOfView::StepCount(5, 0.5f), 2) << "2.5 rounds to the even 2";
    EXPECT_EQ(FieldOfView::StepCount(7, 0.5f), 4) << "3.5 rounds to the even 4";
    GuardSetup setup;
    setup.viewAngle = 1;
    setup.meshResolution = 0.4f;  // 0.4 rounds to 0
    try {
        LoadCone({}, setup);
        FAIL() << "loaded";
    } catch (const SceneLoadError& e) {
        // The message has to name both the object and the field, or the faulty value could not be
        // found in a large level.
        EXPECT_NE(std::string(e.what()).find("object \"g1\", field \"meshResolution\""), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("at least one step"), std::string::npos) << e.what();
    }
}

TEST(ViewVisualTest, ColourTableAndItsError) {
    struct Case {
        const char* name;
        Color32 color;
    };
    const Case cases[] = {{"blue", {81, 116, 173, 190}},
                          {"red", {173, 114, 81, 190}},
                          {"yellow", {173, 171, 81, 190}},
                          {"green", {80, 150, 40, 190}},
                          {"transparent", {255, 255, 255, 0}}};
    // The lookup is static, so neither a level nor an engine is needed here.
    for (const Case& c : cases) EXPECT_EQ(ViewVisual::GetColorByName(c.name), c.color) << c.name;
    // Names match by exact case, and a miss throws instead of falling back to some colour.
    for (const char* bad : {"Blue", "RED", "", "purple"}) {
        try {
            ViewVisual::GetColorByName(bad);
            // ADD_FAILURE lets the loop go on to the other names, where FAIL would leave the test.
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "This color is not available");
        }
    }
}

TEST_F(FieldOfViewTest, ConeColourTweensInAThirdOfASecondAndTheLastRequestStays) {
    LoadCone();
    auto* visual = engine.FindObjectOfType<ViewVisual>();
    MeshRenderer* renderer = visual->meshRenderer.Get();
    ASSERT_NE(renderer, nullptr);
    const Color before = renderer->MaterialColor();
    visual->ChangeColor("red");
    Run(0.1);
    EXPECT_NE(renderer->MaterialColor(), before);
    // The second request arrives 0.1 s into the red tween. It has to replace that tween, since a
    // red one still running would pull the colour away from green.
    visual->ChangeColor("green");
    // 0.35 s is just over the third of a second a tween takes. The exact comparison below needs
    // the tween to end on its target, not merely near it.
    Run(0.35);
    EXPECT_EQ(renderer->MaterialColor(), ViewVisual::GetColorByName("green").ToColor());
    EXPECT_THROW(visual->ChangeColor("pink"), std::invalid_argument);
}

TEST_F(FieldOfViewTest, EachConeColourBringsItsOwnPatternAtOnce) {
    LoadCone();
    auto* visual = engine.FindObjectOfType<ViewVisual>();
    MeshRenderer* renderer = visual->meshRenderer.Get();
    ASSERT_NE(renderer, nullptr);
    const std::pair<const char*, const char*> cases[] = {{"yellow", "stripes"},
                                                         {"red", "pulse"},
                                                         {"green", "dots"},
                                                         {"blue", "plain"},
                                                         {"transparent", "plain"}};
    for (const auto& [colour, pattern] : cases) {
        visual->ChangeColor(colour);
        // No time passes between the request and this check: the pattern changes at once, while
        // the colour still has to tween.
        EXPECT_EQ(renderer->pattern, pattern) << colour;
    }
    std::set<std::string> distinct;
    // Transparent is left out because it shares the plain pattern with blue.
    for (const char* colour : {"blue", "red", "yellow", "green"})
        distinct.insert(ViewVisual::PatternByName(colour));
    EXPECT_EQ(distinct.size(), 4u) << "no two states share a pattern";
}

}  // namespace
}  // namespace bw::test
