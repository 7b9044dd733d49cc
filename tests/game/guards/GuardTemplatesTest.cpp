// The shipped guard, camera and laser templates load, wire themselves up and work in a level.
#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/scene/FileSceneSource.hpp"
#include "engine/scene/Template.hpp"
#include "game/actors/HideSkin.hpp"
#include "game/guards/CameraPoint.hpp"
#include "game/guards/GuardFixture.hpp"
#include "game/guards/LaserStand.hpp"
#include "game/guards/SmileController.hpp"
#include "game/guards/SwitchEnemySkin.hpp"

namespace bw::test {
namespace {

// Runs the shipped templates inside the small fixture level: the level comes from LoadGuards,
// while the templates are read from the content directory. LoadGuards has to come before Place, so
// that the new objects join a level that is already loaded.
class GuardTemplatesTest : public GuardFixture {
protected:
    // Throws the lookup's own error for an unknown template, so that a test stops with the reason.
    // The quaternion has w first, which makes it the identity.
    GameObject& Place(const std::string& name, glm::vec3 at) {
        const auto found = shipped.Templates().Find(name);
        if (!found.found) throw std::logic_error(found.error);
        return found.found->Instantiate(engine, at, glm::quat(1, 0, 0, 0));
    }
    FileSceneSource shipped{BW_CONTENT_DIR};
};

TEST_F(GuardTemplatesTest, AGuardComesWithItsConeOneLookAndABubbleForEveryEmote) {
    LoadGuards(nlohmann::json::array());
    GameObject& guard = Place("guard", {0, 0, 0});
    Run(0.2);
    auto* control = guard.GetComponent<EnemyControl>();
    EXPECT_EQ(control->GetStatus(), "walk");
    EXPECT_GT(guard.GetComponent<FieldOfView>()->viewMesh->Vertices().size(), 90u)
        << "90 rays at one per degree";
    const auto* skins = guard.GetComponent<SwitchEnemySkin>();
    ASSERT_EQ(skins->skins.size(), 3u);
    int shown = 0;
    // A look counts only if its head and body are both on, so a head shown with another look's
    // body adds nothing to the sum.
    for (const enemySkin& s : skins->skins) shown += s.head->ActiveSelf() && s.body->ActiveSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(guard.GetComponent<HideSkin>()->skinsToHide.size(), 2u);
    const SmileController& bubble = *control->smileController;
    // ShowSmile accepts an emote that has no picture and simply shows none, so a gap in the
    // template would pass silently without this check.
    for (const std::string& emote : SmileController::kSmiles.Values()) {
        bool found = false;
        for (const NamedImage& picture : bubble.pictures) found |= picture.name == emote && picture.image;
        EXPECT_TRUE(found) << emote;
    }
}

TEST_F(GuardTemplatesTest, TheBubbleFacesTheWayTheMainCameraLooksWhereverTheGuardTurns) {
    LoadGuards(nlohmann::json::array({{{"id", "view"},
                                       {"tag", "MainCamera"},
                                       {"rotation", {55, 0, 0}},
                                       {"components", {{{"type", "Camera"}}}}}}));
    GameObject& guard = Place("guard", {0, 0, 0});
    // The guard turns after it was placed, so the canvas has to correct its rotation in the frame
    // that follows.
    guard.GetTransform().SetEulerAngles({0, 120, 0});
    Frame();
    const Transform* canvas = guard.GetTransform().Find("BubbleCanvas");
    ASSERT_NE(canvas, nullptr);
    const glm::quat camera = engine.FindObjectOfType<Camera>()->GetTransform().Rotation();
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 means equal.
    EXPECT_GT(std::abs(glm::dot(canvas->Rotation(), camera)), 0.99999f);
}

TEST_F(GuardTemplatesTest, TheCameraAndTheLaserStandLoadAndWork) {
    LoadGuards(nlohmann::json::array());
    Place("security_camera", {0, 0, 0});
    GameObject& stand = Place("laser_stand", {0, 0, -5});
    Run(0.1);
    EXPECT_EQ(engine.FindObjectOfType<CameraPoint>()->GetStatus(), "patrol");
    auto* laser = stand.GetComponent<LaserStand>();
    EXPECT_TRUE(laser->enabled);
    // Two positions are the beam's start and its end.
    EXPECT_EQ(laser->lineRenderer->PositionCount(), 2);
}

}  // namespace
}  // namespace bw::test
