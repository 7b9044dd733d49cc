/*
 * Loads small JSON scenes and checks the camera's width of view and following, billboards, the
 * thief's skins and the Controller's movement. Each fixture sets what the components read first,
 * such as the screen size, the chosen character or debug mode, then calls Load, which builds the
 * objects, and mostly Tick, which advances the engine. The tests then read transforms and
 * component state back through Find and Get by object id. Character choice and debug mode are
 * static state outside the scene, so they must be in place before the load that reads them.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/input/Input.hpp"
#include "engine/object/Euler.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Screen.hpp"
#include "game/actors/CameraFollowPlayer.hpp"
#include "game/actors/Controller.hpp"
#include "game/actors/FaceCamera_Late.hpp"
#include "game/actors/HideSkin.hpp"
#include "game/actors/ObjectsFixture.hpp"
#include "game/actors/SwitchPlayerSkin.hpp"

namespace bw {
namespace {

// Compares axis by axis, so a failure tells which coordinate is off. The default tolerance only
// absorbs float rounding; checks that pass through a projection ask for more.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraRigTest : public test::ObjectsFixture {
protected:
    // The screen size goes in before the scene, so the single tick at the end already works with
    // the aspect ratio under test. The thief stands at the origin, which makes the camera's
    // position, (0, 12, -10.2), also its offset from the thief.
    void LoadRig(int width, int height) {
        Screen::Of(engine).SetSize(width, height);
        Load(Body("thief", "Player", {0, 0, 0}) + R"(,
            { "id": "camera", "tag": "MainCamera", "position": [0, 12, -10.2], "rotation": [50, 0, 0], "components": [
                { "type": "Camera" }, { "type": "CameraFollowPlayer", "objectToFollow": "@thief" } ] })");
        Tick();
    }
};

TEST_F(CameraRigTest, NarrowScreensGetThePhoneWidthOfViewAndWideOnesTheTabletWidth) {
    struct Case {
        int w, h;
        float horizontal;
    };
    // Width divided by height decides: from 0.624 upwards the view is 40 degrees wide, below it
    // 33. The pairs 624x1000 and 623x1000 sit on either side of the limit, and the landscape
    // 1920x1080 counts as wide.
    const Case cases[] = {
        {1080, 1920, 33.0f},  // 0.5625
        {1536, 2048, 40.0f},  // 0.75
        {624, 1000, 40.0f},   // exactly 0.624 is a tablet
        {623, 1000, 33.0f},  {1920, 1080, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        LoadRig(c.w, c.h);
        const Camera& camera = *Get<Camera>("camera");
        const float aspect = static_cast<float>(c.w) / static_cast<float>(c.h);
        EXPECT_NEAR(camera.FieldOfView(), Camera::VerticalFromHorizontalFov(c.horizontal, aspect), 1e-4f);
        // The chosen value is the visible width: project the view's edges back.
        const float half = glm::radians(camera.FieldOfView()) * 0.5f;
        // The camera stores a vertical angle, so this undoes the conversion: horizontal = 2 *
        // atan(tan(vertical / 2) * aspect). At 1080x1920 a width of 33 degrees gives a vertical
        // angle of about 55.5, and multiplying its half tangent by 0.5625 leads back to 33.
        EXPECT_NEAR(glm::degrees(2.0f * std::atan(std::tan(half) * aspect)), c.horizontal, 1e-3f);
    }
}

TEST_F(CameraRigTest, TheCameraKeepsItsHeightAndRotationAndStaysBehindTheThief) {
    LoadRig(1080, 1920);
    const glm::quat rotation = Find("camera")->GetTransform().Rotation();
    Place("thief", {5, 0, 8});
    Tick();
    // The offset (0, 12, -10.2) is added to the thief's x and z: 5 + 0 and 8 - 10.2 = -2.2.
    ExpectNear(Find("camera")->GetTransform().Position(), {5, 12, -2.2f});
    Place("thief", {-3, 4, 1});
    Tick();
    // The thief has climbed to y = 4 here, yet the camera stays at 12: only x and z are followed.
    ExpectNear(Find("camera")->GetTransform().Position(), {-3, 12, 1 - 10.2f});
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is what must be close to 1.
    EXPECT_GT(std::abs(glm::dot(Find("camera")->GetTransform().Rotation(), rotation)), 1 - 1e-6f);
}

class BillboardTest : public test::ObjectsFixture {
protected:
    // The text in fields is pasted straight after the component's type, so it must be empty or
    // begin with a comma. Without a camera the first object is left out together with its trailing
    // comma, which keeps the JSON valid.
    void LoadBillboard(const std::string& fields, bool withCamera = true) {
        Screen::Of(engine).SetSize(1080, 1920);
        Load(
            std::string(
                withCamera
                    ? R"({ "id": "camera", "tag": "MainCamera", "position": [0, 12, -10], "rotation": [50, 20, 0],
                "components": [ { "type": "Camera" } ] },)"
                    : "") +
            R"({ "id": "bubble", "position": [2, 2, 3], "rotation": [0, 77, 0], "components": [ { "type": "FaceCamera_Late")" +
            fields + " } ] }");
        Tick();
    }
    glm::vec3 CameraForward() { return Find("camera")->GetTransform().Forward(); }
    // Looked up anew on each call, so a test may load a second scene and go on using it.
    Transform& Bubble() { return Find("bubble")->GetTransform(); }
};

TEST_F(BillboardTest, TheFrontOrTheBackFacesTheCameraWithTheChosenCameraAxisUp) {
    LoadBillboard("");
    // By default the bubble looks against the camera's view direction, so its front is seen; with
    // reverseFace it looks the same way as the camera and shows its back.
    ExpectNear(Bubble().Forward(), -CameraForward());
    ExpectNear(Bubble().Up(), Find("camera")->GetTransform().Up());

    LoadBillboard(R"(, "reverseFace": true, "axis": "right")");
    ExpectNear(Bubble().Forward(), CameraForward());
    ExpectNear(Bubble().Up(), Find("camera")->GetTransform().Right());
}

TEST_F(BillboardTest, AxesAreTheUnitVectorsAndUnknownValuesCountAsUp) {
    using A = FaceCamera_Late::Axis;
    ExpectNear(FaceCamera_Late::GetAxis(A::up), {0, 1, 0});
    ExpectNear(FaceCamera_Late::GetAxis(A::down), {0, -1, 0});
    ExpectNear(FaceCamera_Late::GetAxis(A::left), {-1, 0, 0});
    ExpectNear(FaceCamera_Late::GetAxis(A::right), {1, 0, 0});
    ExpectNear(FaceCamera_Late::GetAxis(A::forward), {0, 0, 1});
    ExpectNear(FaceCamera_Late::GetAxis(A::back), {0, 0, -1});
    // No enumerator has the value 17, so this reaches the fallback, which must give the same
    // vector as up.
    ExpectNear(FaceCamera_Late::GetAxis(static_cast<A>(17)), {0, 1, 0});
}

TEST_F(BillboardTest, WithoutACameraNothingTurns) {
    LoadBillboard("", false);
    Tick(3);
    // The yaw of 77 degrees from the scene must survive all four ticks, one in LoadBillboard and
    // three here.
    ExpectNear(Bubble().EulerAngles(), {0, 77, 0});
}

// The thief with both skeletons and three looks: 0 male, 1 female, 2 male.
class SkinSwitcherTest : public test::ObjectsFixture {
protected:
    // The scene is set up so that leftovers show. Both skeletons and all looks start inactive, the
    // spare child comes before the skeletons so that sibling index 0 has to be earned by a move,
    // and HideSkin starts with the spare so that a replaced list can be told from an untouched
    // one.
    void LoadThief() {
        std::string objects = R"({ "id": "thief", "tag": "Player", "components": [
            { "type": "Animator" }, { "type": "HideSkin", "skinsToHide": ["@spare"] },
            { "type": "SwitchPlayerSkin", "maleBp": "@male", "femaleBp": "@female", "skins": [
                { "dlId": 0, "gender": "male", "head": "@head0", "body": "@body0" },
                { "dlId": 1, "gender": "female", "head": "@head1", "body": "@body1" },
                { "dlId": 2, "gender": "male", "head": "@head2", "body": "@body2" } ] } ] },
            { "id": "spare", "parent": "@thief" },
            { "id": "female", "parent": "@thief", "active": false },
            { "id": "male", "parent": "@thief", "active": false })";
        for (int i = 0; i < 3; ++i)
            objects += R"(, { "id": "head)" + std::to_string(i) +
                       R"(", "parent": "@thief", "active": false, "components": [
                    { "type": "HumanoidRenderer", "part": "head" } ] },
                { "id": "body)" +
                       std::to_string(i) + R"(", "parent": "@thief", "active": false, "components": [
                    { "type": "HumanoidRenderer", "part": "body" } ] })";
        Load(objects);
        skin = Get<SwitchPlayerSkin>("thief");
    }
    // Replaces the whole list with one owned and chosen character whose id doubles as the skin id.
    // Call it before LoadThief, which dresses the thief from this list.
    void Choose(int id) {
        CharacterDataScriptAble::Values values;
        values.id = id;
        PlayerStats::heroesList = {{.heroDbLink = std::make_shared<const CharacterDataScriptAble>(values),
                                    .choosed = true,
                                    .purchased = true}};
    }
    // Walks the parts in a fixed order, head before body and skin 0 to 2, so that results can be
    // compared with plain lists.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (const char* id : {"head0", "body0", "head1", "body1", "head2", "body2"})
            if (Find(id)->ActiveSelf()) out.push_back(id);
        return out;
    }
    std::vector<std::string> HiddenInAFight() {
        std::vector<std::string> out;
        for (const auto& part : Get<HideSkin>("thief")->skinsToHide) out.push_back(part->Name());
        return out;
    }

    Ref<SwitchPlayerSkin> skin;
};

TEST_F(SkinSwitcherTest, TheThiefWearsTheActiveCharacterAndAFightHidesExactlyThatLook) {
    struct Case {
        const char* what;
        int chosen;  // -1: no active character
        bool debug;
        std::vector<std::string> shown;
        const char* skeleton;
    };
    const Case cases[] = {
        {"no active character", -1, false, {"head0", "body0"}, "male"},
        {"character 2", 2, false, {"head2", "body2"}, "male"},
        {"character 1", 1, false, {"head1", "body1"}, "female"},
        {"debug mode dresses every character in skin 1", 2, true, {"head1", "body1"}, "female"},
        {"debug mode without a character", -1, true, {"head1", "body1"}, "female"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is static and outlives the scene, so without this the character of the previous
        // case would still be chosen in a case that wants none.
        PlayerStats::heroesList.clear();
        if (c.chosen >= 0) Choose(c.chosen);
        Config::debugMode = c.debug;
        LoadThief();
        EXPECT_EQ(Shown(), c.shown);
        // Equality also proves that the spare named in the scene was replaced and not merely added
        // to.
        EXPECT_EQ(HiddenInAFight(), c.shown);
        EXPECT_TRUE(Find(c.skeleton)->ActiveSelf());
        EXPECT_EQ(Find(c.skeleton)->GetTransform().SiblingIndex(), 0u);
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        const char* other = std::string(c.skeleton) == "male" ? "female" : "male";
        EXPECT_FALSE(Find(other)->ActiveSelf());
    }
}

TEST_F(SkinSwitcherTest, RedressingSwitchesTheOldLookOffAndLeavesTheOtherSkeletonAsItWas) {
    LoadThief();
    // LoadThief has put on skin 0 with the male skeleton. The switch turns on the female one and
    // moves it to the front but does not turn off the male one, so both end up active.
    skin->SwitchSkin(1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"head1", "body1"}));
    EXPECT_TRUE(Find("male")->ActiveSelf());
    EXPECT_TRUE(Find("female")->ActiveSelf());
    EXPECT_EQ(Find("female")->GetTransform().SiblingIndex(), 0u);
    EXPECT_EQ(skin->activeId, 1);
}

TEST_F(SkinSwitcherTest, AnIdOutsideTheListThrowsWithThePreviousLookAlreadyOff) {
    LoadThief();
    for (int id : {3, -1}) {
        // A failed switch leaves nothing on, so each round first puts on a valid look again. Skin
        // 2 is off after the throw while activeId still says 2: the id changes only when the
        // switch succeeds.
        skin->SwitchSkin(2);
        EXPECT_THROW(skin->SwitchSkin(id), std::out_of_range);
        EXPECT_TRUE(Shown().empty());
        EXPECT_EQ(skin->activeId, 2);
    }
}

TEST_F(SkinSwitcherTest, ALookMissingFromTheListAtLevelStartIsReportedAndTheLevelGoesOn) {
    // There are three skins, so id 7 finds none. That Load and Tick return normally is itself part
    // of the check, and HideSkin must keep the list it got from the scene.
    Choose(7);
    LoadThief();
    Tick();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(HiddenInAFight(), (std::vector<std::string>{"spare"}));
}

class TestControllerTest : public test::ObjectsFixture {};

TEST_F(TestControllerTest, TheAxesMoveTheBodyAtFullSpeedAndNoInputStandsStill) {
    Screen::Of(engine).SetSize(1080, 1920);
    // With no dead zone the small stick values below are taken as they are.
    Input::Of(engine).SetGamepadDeadZone(0.0f);
    Load(Body("walker", "Untagged", {0, 0, 0}, R"(, { "type": "Controller" })") +
         R"(, { "id": "camera", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
                "components": [ { "type": "Camera" } ] })");
    Tick();
    const Controller& controller = *Get<Controller>("walker");
    ExpectNear(controller.velocity, {0, 0, 0});

    Input::Of(engine).SetGamepadStick({0.3f, 0.3f});
    Tick();
    // The stick is pushed only about 0.42 far, but the direction is normalised first, so the speed
    // is the full 6, or about 4.24 along each of x and z.
    ExpectNear(controller.velocity, glm::normalize(glm::vec3(1, 0, 1)) * 6.0f);
    const glm::vec3 before = Find("walker")->GetTransform().Position();
    Run(0.5);
    // Half a second at 6 units per second is 3 units; the tolerance of 0.15 equals 25 ms of
    // walking.
    EXPECT_NEAR(glm::length(Find("walker")->GetTransform().Position() - before), 3.0f, 0.15f);
}

TEST_F(TestControllerTest, TheScreenCentreUnderALookingDownCameraIsStraightBelowIt) {
    Screen::Of(engine).SetSize(1000, 2000);
    Load(
        R"({ "id": "camera", "position": [3, 10, 4], "rotation": [90, 0, 0], "components": [ { "type": "Camera" } ] })");
    const Camera& camera = *Get<Camera>("camera");
    // Pixel (500, 1000) is the centre of a 1000x2000 screen. The third value is the distance in
    // front of the camera, and 10 is exactly its height, so the point lands on the ground at (3,
    // 0, 4).
    ExpectNear(Controller::ScreenToWorldPoint(camera, {500, 1000, 10}), {3, 0, 4});
    // A point and its screen position go back and forth.
    const glm::vec3 world(4.5f, 0, 5.5f);
    ExpectNear(Controller::ScreenToWorldPoint(camera, camera.WorldToScreenPoint(world)), world, 1e-3f);
}

}  // namespace
}  // namespace bw
