/*
 * Builds small scenes from JSON text, steps them in frames of 1/60 s and checks what thrown drops
 * and a smoke cloud do over time. The drop tests share LoadDrop, which puts the component under
 * test on a thrown body; they then wait for isFalled and count frames from the landing. The smoke
 * tests move bodies in and out of the cloud with Place and give physics a few frames to report the
 * contact. Durations are checked from both sides: one check shortly before the expected moment and
 * one after it.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/Rigidbody.hpp"
#include "game/actors/DropBoxDrop.hpp"
#include "game/actors/MedkitDrop.hpp"
#include "game/actors/ObjectsFixture.hpp"
#include "game/actors/SmokeZone.hpp"

namespace bw {
namespace {

// Template name and text, handed to Load so that "#dust" can be resolved. The object in it is
// called "Dust" with a capital, and that is the name to search for once a landing has created it.
const std::pair<std::string, std::string> kDust{
    "dust",
    R"({ "name": "dust", "objects": [ { "id": "dust", "name": "Dust", "rotation": [-90, 0, 0] } ] })"};

// Objects already marked for destruction are left out, so the count is right even before the
// engine has removed them from the scene.
int CountNamed(const Engine& engine, const std::string& name) {
    int n = 0;
    for (const auto& o : const_cast<Engine&>(engine).ActiveScene().Objects())
        if (o->Name() == name && !o->IsDestroyRequested()) ++n;
    return n;
}

class DropsTest : public test::ObjectsFixture {
protected:
    // A thief at (6, 0, 0) and one drop thrown from `from`.
    void LoadDrop(const std::string& component, const glm::vec3& from = {0, 2, 0}) {
        // The component text is pasted in after a comma, so it must be one or more complete JSON
        // objects without a trailing comma. The item, parts and shine children exist for every
        // drop, whether or not its component refers to them.
        Load(Body("thief", "Player", {6, 0, 0}, R"(, { "type": "PlayerControls" })") + R"(,
            { "id": "drop", "position": [)" +
                 std::to_string(from.x) + "," + std::to_string(from.y) + "," + std::to_string(from.z) +
                 R"(], "components": [
                { "type": "SphereCollider", "radius": 0.3, "isTrigger": true }, { "type": "Rigidbody" }, )" +
                 component + R"( ] },
            { "id": "item", "parent": "@drop" }, { "id": "parts", "parent": "@drop" },
            { "id": "shine", "parent": "@drop", "components": [ { "type": "ParticleEffect", "color": [0.1, 0.2, 0.3, 1] } ] })",
             {kDust});
    }
    // Until something recolours it, this is the (0.1, 0.2, 0.3, 1) written in LoadDrop, which lets
    // a test recognise an untouched shine.
    Color ShineColour() { return Get<ParticleEffect>("shine")->color; }
};

// The landing is pinned to a window: after 1 + 66 frames the medkit is still in the air, and 18
// frames later it must be down.
TEST_F(DropsTest, AThrownMedkitLandsInsideItsSquareStopsDeadAndLeavesDust) {
    LoadDrop(R"({ "type": "MedkitDrop", "finalDestination": "@thief:PlayerControls", "dropDust": "#dust" })");
    MedkitDrop& medkit = *Get<MedkitDrop>("drop");
    Tick();
    EXPECT_GT(medkit.rb->Velocity().y, 0.0f);  // thrown upwards first
    Run(1.1);
    EXPECT_FALSE(medkit.isFalled);
    Run(0.3);
    ASSERT_TRUE(medkit.isFalled);
    const glm::vec3 at = Find("drop")->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.y, 0.01f);
    // The throw starts at x = 0 and z = 0, so the position is also the distance travelled; up to
    // 1.85 is accepted on each axis.
    EXPECT_LE(std::abs(at.x), 1.7f + 0.15f);
    EXPECT_LE(std::abs(at.z), 1.7f + 0.15f);
    EXPECT_FALSE(medkit.rb->useGravity);
    EXPECT_EQ(CountNamed(engine, "Dust"), 1);
    const glm::vec3 dust = Find("Dust")->GetTransform().Position();
    EXPECT_FLOAT_EQ(dust.x, at.x);
    EXPECT_FLOAT_EQ(dust.y, 0.01f);
    EXPECT_FLOAT_EQ(dust.z, at.z);
    // The template's -90 degrees reads back as 270.
    EXPECT_NEAR(Find("Dust")->GetTransform().EulerAngles().x, 270.0f, 0.01f);  // the template's own turn
}

// Homing must begin between 39 and 45 frames after the landing. From the far edge of the landing
// square the thief is about 8.1 away, some 1.3 s at speed 6.4, so 3 s is ample for the flight.
TEST_F(DropsTest, AfterLandingTheMedkitWaitsThenHomesInAtFixedSpeedAndVanishesOnTheThief) {
    LoadDrop(R"({ "type": "MedkitDrop", "finalDestination": "@thief:PlayerControls", "dropDust": "#dust" })");
    // Held as a Ref because the medkit is destroyed during the test; the Ref then tests false,
    // where a plain pointer would dangle.
    Ref<MedkitDrop> medkit = Get<MedkitDrop>("drop");
    while (!medkit->isFalled) Tick();
    Run(0.65);
    EXPECT_FALSE(medkit->isFollowingPlayer);
    Run(0.1);
    ASSERT_TRUE(medkit->isFollowingPlayer);
    Tick(2);
    EXPECT_NEAR(glm::length(medkit->rb->Velocity()), 6.4f, 1e-3f);
    Run(3.0);
    EXPECT_FALSE(medkit);
    EXPECT_EQ(CountNamed(engine, "drop"), 0);
}

// Starting at y = -0.5, the drop never crosses the floor from above, so landing must depend on its
// height and not on a crossing. It is also lifted to the usual 0.01.
TEST_F(DropsTest, ADropCreatedBelowTheFloorLandsInItsFirstFrame) {
    LoadDrop(R"({ "type": "DropBoxDrop", "dropDust": "#dust" })", {1, -0.5f, 1});
    Tick();
    EXPECT_TRUE(Get<DropBoxDrop>("drop")->isFalled);
    EXPECT_FLOAT_EQ(Find("drop")->GetTransform().Position().y, 0.01f);
}

TEST_F(DropsTest, TheDropBoxShowsOneLookAndTheShineOfItsRarity) {
    struct Case {
        const char* type;
        const char* grade;
        bool item, parts;
        Color shine;
    };
    // The last row uses a type and a grade that match none of the others: both models stay visible
    // and the shine keeps its scene colour.
    const Case cases[] = {
        {"item", "gray", true, false, {0.5f, 0.5f, 0.5f, 1}},
        {"parts", "green", false, true, {0, 1, 0, 1}},
        {"item", "blue", true, false, {0, 0, 1, 1}},
        {"item", "purple", true, false, {1, 0, 1, 1}},
        {"item", "orange", true, false, {1, 0.5f, 0, 1}},
        {"crate", "gold", true, true, {0.1f, 0.2f, 0.3f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.grade);
        // Each round loads a new scene, so no look or colour carries over from the previous case.
        LoadDrop(
            std::string(
                R"({ "type": "DropBoxDrop", "dropDust": "#dust", "itemModel": "@item", "partsModel": "@parts",
            "shining": "@shine:ParticleEffect", "dropType": ")") +
            c.type + R"(", "colorGrade": ")" + c.grade + R"(",
            "grayColor": [0.5, 0.5, 0.5, 1], "greenColor": [0, 1, 0, 1], "blueColor": [0, 0, 1, 1],
            "purpleColor": [1, 0, 1, 1], "orangeColor": [1, 0.5, 0, 1] })");
        Tick();
        EXPECT_EQ(Find("item")->ActiveSelf(), c.item);
        EXPECT_EQ(Find("parts")->ActiveSelf(), c.parts);
        EXPECT_EQ(ShineColour(), c.shine);
    }
}

// Counted from the landing: full size at 39 frames, partly shrunk at 51, gone at 66.
TEST_F(DropsTest, TheDropBoxShrinksAwayShortlyAfterLanding) {
    LoadDrop(R"({ "type": "DropBoxDrop", "dropDust": "#dust" })");
    Ref<DropBoxDrop> box = Get<DropBoxDrop>("drop");
    while (!box->isFalled) Tick();
    Run(0.65);
    EXPECT_FLOAT_EQ(Find("drop")->GetTransform().LocalScale().x, 1.0f);
    Run(0.2);
    const float shrinking = Find("drop")->GetTransform().LocalScale().x;
    EXPECT_LT(shrinking, 1.0f);
    EXPECT_GT(shrinking, 0.01f);
    Run(0.25);
    EXPECT_FALSE(box);
}

// At 48 frames after the landing the shrink is under way, so destroying the box interrupts a
// running tween.
TEST_F(DropsTest, ADropBoxDestroyedEarlyTakesItsShrinkWithIt) {
    LoadDrop(R"({ "type": "DropBoxDrop", "dropDust": "#dust" })");
    Ref<DropBoxDrop> box = Get<DropBoxDrop>("drop");
    while (!box->isFalled) Tick();
    Run(0.8);
    ASSERT_TRUE(box->t2.IsActive());
    // The handle is copied first, because the box and its t2 member are gone by the time the tween
    // is checked.
    const Tween shrink = box->t2;
    engine.Destroy(*Find("drop"));
    Tick();
    EXPECT_FALSE(shrink.IsActive());
}

class SmokeZoneTest : public test::ObjectsFixture {
protected:
    // The cloud sits at the origin with radius 1.5, and both bodies start at least 10 away, so no
    // contact exists until a test places one. The closing tick lets the looping puffs start.
    void LoadSmoke() {
        Load(Body("thief", "Player", {0, 0, -10}) + "," + Body("guard", "Enemy", {0, 0, -20}) + R"(,
            { "id": "smoke", "components": [
                { "type": "SphereCollider", "radius": 1.5, "isTrigger": true },
                { "type": "SmokeZone", "flayerParticles": ["@puff1:ParticleEffect", "@puff2:ParticleEffect"] } ] },
            { "id": "puff1", "parent": "@smoke", "components": [ { "type": "ParticleEffect", "loop": true, "playOnAwake": true } ] },
            { "id": "puff2", "parent": "@smoke", "components": [ { "type": "ParticleEffect", "loop": true, "playOnAwake": true } ] })");
        Tick();
    }
    bool Puffing() {
        return Get<ParticleEffect>("puff1")->IsPlaying() && Get<ParticleEffect>("puff2")->IsPlaying();
    }
};

// The countdown runs from the exit: 3 + 150 frames later the smoke is still there, and after 36
// more, 189 in all, the 180 frames of three seconds have passed.
TEST_F(SmokeZoneTest, WalkingThroughTheCloudEndsItThreeSecondsAfterTheThiefLeaves) {
    LoadSmoke();
    Place("thief", {0, 0, 0});
    Tick(3);
    EXPECT_TRUE(Puffing());  // entering does nothing
    Place("thief", {0, 0, 10});
    Tick(3);
    EXPECT_FALSE(Get<ParticleEffect>("puff1")->IsPlaying());
    EXPECT_FALSE(Get<ParticleEffect>("puff2")->IsPlaying());
    Place("thief", {0, 0, 0});  // back in: nothing new
    Run(2.5);
    EXPECT_NE(Find("smoke"), nullptr);
    Run(0.6);
    EXPECT_EQ(Find("smoke"), nullptr);
}

// The 4 s wait is longer than the three-second countdown, so an ending wrongly started by the
// guard would show here.
TEST_F(SmokeZoneTest, OtherBodiesPassThroughWithoutEndingIt) {
    LoadSmoke();
    Place("guard", {0, 0, 0});
    Tick(3);
    Place("guard", {0, 0, 20});
    Run(4.0);
    EXPECT_TRUE(Puffing());
    EXPECT_NE(Find("smoke"), nullptr);
}

}  // namespace
}  // namespace bw
