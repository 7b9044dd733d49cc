/*
 * Runs a sweeping camera spot through its cycle of patrol, followPlayer and backToPatrol, and
 * checks what an alarm does to the director and to the guards listed on the camera. Each test
 * loads the scene through LoadCamera, places the thief relative to the spot, and then advances
 * game time, because detection needs a physics step. The thief must therefore be placed before the
 * run that is meant to find it. Positions, tints and status names are then read straight from the
 * live objects.
 */
#include "game/guards/CameraPoint.hpp"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/log/LogCapture.hpp"
#include "engine/navigation/WaypointTraveller.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/guards/CameraSearch.hpp"
#include "game/guards/GuardFixture.hpp"
#include "game/guards/ViewVisual.hpp"

namespace bw::test {
namespace {

class CameraPointTest : public GuardFixture {
protected:
    // A spot sweeping from (0, 0, 0) to (6, 0, 0) at 1 m/s, a camera head above, and two walking
    // guards far away: "g1" is listed on the camera, "g2" (next to it) is not.
    void LoadCamera(bool withGuards = true) {
        nlohmann::json extra = nlohmann::json::array();
        for (const char* id : {"g1", "g2"}) {
            GuardSetup g;
            g.id = id;
            // The std::string makes this compare text; two plain char pointers would compare
            // addresses.
            g.x = id == std::string("g1") ? -12 : -10;
            g.z = 12;
            g.path = {{g.x, g.z}};
            // Guard returns a list of objects, so they are added one by one to keep the scene list
            // flat.
            for (const auto& o : Guard(g)) extra.push_back(o);
        }
        extra.push_back(
            {{"id", "spot"},
             {"name", "Spot"},
             {"layer", 12},
             {"position", {0, 0.05, 0}},
             {"components",
              {{{"type", "SphereCollider"}, {"radius", 1.0}, {"isTrigger", true}},
               {{"type", "WaypointTraveller"}, {"waypoints", {{0, 0.05, 0}, {6, 0.05, 0}}}, {"speed", 1.0}},
               {{"type", "SpriteRenderer"}, {"sprite", "spot"}},
               {{"type", "CameraPoint"},
                {"spriteRenderer", "@spot:SpriteRenderer"},
                {"attentionTargets",
                 withGuards ? nlohmann::json::array({"@g1:EnemyControl"}) : nlohmann::json::array()}}}}});
        extra.push_back({{"id", "head"},
                         {"position", {0, 3, -4}},
                         {"components", {{{"type", "CameraSearch"}, {"cameraPoint", "@spot:CameraPoint"}}}}});
        LoadGuards(extra);
        // Looked up anew on each load, since a test may call LoadCamera twice.
        spot = engine.FindObjectOfType<CameraPoint>();
    }
    glm::vec3 SpotAt() const { return spot->GetTransform().Position(); }
    Color Tint() const { return spot->spriteRenderer->Tint(); }
    static Color Named(const char* name) { return ViewVisual::GetColorByName(name).ToColor(); }

    CameraPoint* spot = nullptr;
};

TEST_F(CameraPointTest, AThiefInTheSpotIsFollowedForFiveSecondsThenTheSpotGlidesBack) {
    LoadCamera();
    EXPECT_EQ(Tint(), Named("blue")) << "set at once, no tween";
    Run(1.0);
    const glm::vec3 swept = SpotAt();
    // One second at 1 m/s brings the spot to about x = 1; the bound leaves room for start-up time.
    EXPECT_GT(swept.x, 0.9f);
    // Half a metre off centre is well inside the trigger's radius of 1.
    PlaceThief(swept + glm::vec3(0.5f, 0.25f, 0));
    Run(0.03);  // a physics step
    ASSERT_EQ(spot->GetStatus(), "followPlayer");
    EXPECT_TRUE(spot->AlarmStatus());
    EXPECT_EQ(director->alarmsAffected, 1);
    EXPECT_EQ(GuardNamed("g1").GetStatus(), "beforeFollow");
    EXPECT_EQ(GuardNamed("g2").GetStatus(), "walk") << "cameras do not ask guards to call friends";
    EXPECT_FALSE(spot->waypointsTraveler->Enabled());
    const glm::vec3 left = spot->lastPatrolPosition;

    // Eight metres away is about 2.4 s of travel at 3.3 m/s, so the spot is still moving for the
    // whole second measured below.
    PlaceThief(swept + glm::vec3(0, 0.25f, -8));
    thief->SetStatus("hideInBox");  // the spot follows whatever the thief does
    const glm::vec3 before = SpotAt();
    Run(1.0);
    EXPECT_NEAR(glm::distance(SpotAt(), before), 3.3f, 0.06f);
    EXPECT_EQ(Tint(), Named("red"));
    // This makes a little over 4.9 s of following, just short of the five. The loop below then
    // allows ten frames for the change, so the limit is checked from both sides.
    Run(3.9);
    EXPECT_EQ(spot->GetStatus(), "followPlayer");
    for (int i = 0; i < 10 && spot->GetStatus() == "followPlayer"; ++i) Frame();
    ASSERT_EQ(spot->GetStatus(), "backToPatrol");
    const float way = glm::distance(SpotAt(), left);
    ASSERT_GT(way, 1.0f);
    // The way back has the same speed as the chase: 6.6 m would take 2 s, so the run would stop at
    // 1.95 s with the spot still on its way.
    Run(way / 3.3 - 0.05);
    EXPECT_EQ(spot->GetStatus(), "backToPatrol");
    EXPECT_EQ(Tint(), Named("yellow"));
    for (int i = 0; i < 10 && spot->GetStatus() != "patrol"; ++i) Frame();
    EXPECT_EQ(spot->GetStatus(), "patrol");
    // Compared exactly, so the return has to end on the stored point itself and not merely near
    // it.
    EXPECT_EQ(SpotAt(), left) << "straight back to where it left its path";
    EXPECT_TRUE(spot->waypointsTraveler->Enabled());
    Run(0.5);
    EXPECT_EQ(Tint(), Named("blue"));
    EXPECT_GT(SpotAt().x, left.x) << "sweeping on";
}

TEST_F(CameraPointTest, AHiddenThiefIsIgnoredUntilItCanBeFoundInsideTheSpot) {
    LoadCamera();
    // Hidden before it is placed, so the spot never touches a visible thief.
    thief->SetStatus("hideInBox");
    PlaceThief(SpotAt() + glm::vec3(0.3f, 0.25f, 0));
    Run(0.2);
    EXPECT_EQ(spot->GetStatus(), "patrol");
    // The thief is not moved again, so the spot has to notice one that was already inside it, not
    // just one that enters.
    thief->SetStatus("boxJumpOut");  // visible to cameras
    Run(0.03);
    EXPECT_EQ(spot->GetStatus(), "followPlayer");
}

TEST_F(CameraPointTest, AThiefStillInTheSpotWhenItIsBackIsFollowedAgainAndTheDirectorCanCallItOff) {
    LoadCamera();
    PlaceThief(SpotAt() + glm::vec3(0, 0.25f, 0));
    Run(0.03);
    ASSERT_EQ(spot->GetStatus(), "followPlayer");
    // Called off before the spot has travelled, with the thief left standing inside it.
    spot->StopAggro();
    EXPECT_EQ(spot->GetStatus(), "backToPatrol");
    // The spot is where it left its path: the way back takes no time.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 10 && spot->GetStatus() != "patrol"; ++i) Frame();
        return spot->GetStatus() == "patrol";
    }());
    Run(0.03);
    EXPECT_EQ(spot->GetStatus(), "followPlayer");
    spot->StopAggro();
    spot->StopAggro();  // only an alarmed spot reacts
    EXPECT_EQ(spot->GetStatus(), "backToPatrol");
}

TEST_F(CameraPointTest, TheAlarmIsCountedEvenWhenNoGuardReactsAndNothingAfterTheLevelEnds) {
    LoadCamera();
    // In this status g1 ignores the report, yet the director's count must still go up.
    GuardNamed("g1").ChangeStatus("restBeforeBack");
    PlaceThief(SpotAt() + glm::vec3(0, 0.25f, 0));
    Run(0.03);
    EXPECT_EQ(spot->GetStatus(), "followPlayer");
    EXPECT_EQ(director->alarmsAffected, 1);
    EXPECT_EQ(GuardNamed("g1").GetStatus(), "restBeforeBack");

    // A second load gives a new scene whose alarm count starts again from 0.
    LoadCamera();
    director->levelFinished = true;
    PlaceThief(SpotAt() + glm::vec3(0, 0.25f, 0));
    Run(0.2);
    EXPECT_EQ(spot->GetStatus(), "patrol");
    EXPECT_EQ(director->alarmsAffected, 0);
}

TEST_F(CameraPointTest, ACameraWithoutGuardsSaysSoAndStillWatches) {
    // Created before the load, because the message is logged while the scene loads.
    LogCapture log;
    LoadCamera(false);
    EXPECT_TRUE(log.Contains("Add Enemies to CameraPoint Spot"));
    PlaceThief(SpotAt() + glm::vec3(0, 0.25f, 0));
    Run(0.03);
    EXPECT_EQ(spot->GetStatus(), "followPlayer");
    EXPECT_THROW(spot->SetStatus("sweep"), std::invalid_argument);
}

TEST_F(CameraPointTest, TheCameraHeadLooksAtItsSpot) {
    LoadCamera();
    // Lets the spot move away from its start, so a head that only aimed once would lag behind.
    Run(0.5);
    const Transform& head = engine.FindObjectOfType<CameraSearch>()->GetTransform();
    const glm::vec3 toSpot = glm::normalize(SpotAt() - head.Position());
    // For unit vectors the dot product is the cosine of the angle between them; 0.999 allows about
    // 2.6 degrees.
    EXPECT_GT(glm::dot(head.Forward(), toSpot), 0.999f);
}

}  // namespace
}  // namespace bw::test
