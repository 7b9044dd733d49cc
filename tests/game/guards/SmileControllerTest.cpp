/*
 * Checks the emote bubble above a character: which picture is on and how the bubble's scale moves
 * when emotes are shown, swapped or hidden. The fixture loads a small scene from JSON and steps
 * the engine by fixed frames, so that each tween can be caught one frame before its end and
 * exactly at it. An empty bubble shows its emote at once, while a filled one shrinks to zero,
 * exchanges the pictures and grows again. A new request replaces the running tween together with
 * what that tween would have done at its end.
 */
#include "game/guards/SmileController.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/EngineComponents.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/SceneLoadError.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "engine/ui/Image.hpp"
#include "engine/util/Random.hpp"
#include "game/actors/ActorComponents.hpp"

namespace bw {
namespace {

// A bubble at scale 0.5 with three pictures and a key image tinted red in the scene.
const char* const kBubbleScene = R"({
  "name": "bubble",
  "objects": [
    { "id": "bubble", "scale": [0.5, 0.5, 0.5], "components": [
        { "type": "SmileController", "keyImage": "@keyPicture:Image",
          "pictures": [ { "name": "angry", "image": "@angry" },
                        { "name": "question", "image": "@question" },
                        { "name": "key", "image": "@keyPicture" } ] } ] },
    { "id": "angry", "parent": "@bubble", "active": false },
    { "id": "question", "parent": "@bubble", "active": false },
    { "id": "keyPicture", "parent": "@bubble", "active": false,
      "components": [ { "type": "Image", "color": [1, 0, 0, 1] } ] }
  ]
})";

// One scale tween takes this long, so a swap needs two of them: one to shrink and one to grow.
constexpr int kScaleFrames = 12;  // 0.2 s of 1/60 s frames

class SmileControllerTest : public testing::Test {
protected:
    void SetUp() override {
        // The component types have to be registered before the scene is parsed, because the JSON
        // names them by type.
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterActorComponents(ComponentRegistry::Global());
        // The random source is global, so a fixed seed makes the choice of happy emote repeatable;
        // TearDown puts the default seed back for the tests that follow.
        Random::Global().Seed(7);
        TemplateLibrary templates;
        engine.LoadScene(SceneFile::Parse(kBubbleScene, "bubble.json", templates));
        engine.FinishFrame();
        smile = engine.FindObjectOfType<SmileController>();
        ASSERT_NE(smile, nullptr);
    }
    void TearDown() override { Random::Global().Seed(Random::kDefaultSeed); }

    void Tick(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick(1.0 / 60.0);
    }
    // Throws when the scene has no picture of that name, which ends the test instead of reading a
    // missing object.
    GameObject& Picture(const std::string& name) const {
        for (const NamedImage& picture : smile->pictures)
            if (picture.name == name) return *picture.image;
        throw std::logic_error("no picture " + name);
    }
    bool Active(const std::string& name) const { return Picture(name).ActiveSelf(); }
    // The bubble is scaled evenly, so one axis stands for all three.
    float Scale() const { return smile->GetTransform().LocalScale().x; }
    // The placeholder is no emote name, so an empty bubble can't be mistaken for one that shows
    // something.
    std::string Current() const { return smile->currentSmile.value_or("(none)"); }

    Engine engine;
    SmileController* smile = nullptr;
};

TEST_F(SmileControllerTest, FirstEmoteShowsAtOnceAndGrowsTheBubbleFromItsSceneScale) {
    smile->ShowSmile("angry");
    EXPECT_TRUE(Active("angry"));
    EXPECT_EQ(Current(), "angry");
    // One frame short of the end. The growth starts from the scene's 0.5 and not from zero, so the
    // scale must lie strictly between 0.5 and 1.
    Tick(kScaleFrames - 1);
    EXPECT_GT(Scale(), 0.5f);
    EXPECT_LT(Scale(), 1.0f);
    Tick(1);
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(SmileControllerTest, SwapShrinksThenExchangesThePicturesThenGrows) {
    smile->ShowSmile("angry");
    Tick(kScaleFrames);
    smile->ShowSmile("question");
    Tick(kScaleFrames - 1);
    // Still shrinking: the outgoing emote is the current one.
    EXPECT_TRUE(Active("angry"));
    EXPECT_FALSE(Active("question"));
    EXPECT_EQ(Current(), "angry");
    // The twelfth frame ends the shrink, and in that same frame the pictures change, while the
    // scale is zero and the change can't be seen.
    Tick(1);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_FALSE(Active("angry"));
    EXPECT_TRUE(Active("question"));
    EXPECT_EQ(Current(), "question");
    Tick(kScaleFrames);
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(SmileControllerTest, ShowingTheSameEmoteAgainShrinksAndGrowsWithItsPictureOn) {
    smile->ShowSmile("angry");
    Tick(kScaleFrames);
    // A repeated emote goes through the whole cycle too. The outgoing and the incoming picture are
    // then one object, so the exchange has to switch it off before on; the other way round it
    // would end up hidden.
    smile->ShowSmile("angry");
    Tick(kScaleFrames);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_TRUE(Active("angry"));
    EXPECT_EQ(Current(), "angry");
    Tick(kScaleFrames);
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(SmileControllerTest, ShowSmileDuringAHideShrinkWinsAndNeverLetsTheHideClear) {
    smile->ShowSmile("angry");
    Tick(kScaleFrames);
    smile->Hide();
    Tick(kScaleFrames / 2);
    const float halfway = Scale();
    ASSERT_GT(halfway, 0.0f);
    // The hide has run 6 of its 12 frames. The new shrink starts from the current scale with a
    // full 12 frames of its own, so it ends at frame 18 and not at frame 12.
    smile->ShowSmile("question");
    // When the hide would have ended, nothing has been cleared: its completion is gone.
    Tick(kScaleFrames / 2);
    EXPECT_EQ(Current(), "angry");
    EXPECT_TRUE(Active("angry"));
    EXPECT_GT(Scale(), 0.0f);
    EXPECT_LT(Scale(), halfway);
    // A whole new 0.2 s shrink from where the hide was cut short, then the swap.
    Tick(kScaleFrames / 2);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_FALSE(Active("angry"));
    EXPECT_TRUE(Active("question"));
    EXPECT_EQ(Current(), "question");
}

TEST_F(SmileControllerTest, HideDuringASwapShrinkWinsAndTheNewEmoteNeverShows) {
    smile->ShowSmile("angry");
    Tick(kScaleFrames);
    smile->ShowSmile("question");
    Tick(kScaleFrames / 2);
    // The swap is half done when the hide takes over, again with a full 12 frames. At frame 12,
    // when the swap would have exchanged the pictures, the old emote is still the current one.
    smile->Hide();
    Tick(kScaleFrames / 2);
    EXPECT_EQ(Current(), "angry");  // the swap's completion is gone too
    Tick(kScaleFrames / 2);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_FALSE(Active("angry"));
    EXPECT_FALSE(Active("question"));
    EXPECT_FALSE(smile->currentSmile.has_value());
    // Empty again, so the next emote shows at once.
    smile->ShowSmile("question");
    EXPECT_TRUE(Active("question"));
}

TEST_F(SmileControllerTest, HideOnAnEmptyBubbleOnlyShrinksIt) {
    smile->Hide();
    // There is no picture to clear, yet the scale still goes from the scene's 0.5 down to zero.
    Tick(kScaleFrames);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_FALSE(smile->currentSmile.has_value());
    for (const NamedImage& picture : smile->pictures)
        EXPECT_FALSE(picture.image->ActiveSelf()) << picture.name;
}

TEST_F(SmileControllerTest, UnknownEmoteIsRejectedBeforeAnythingChanges) {
    smile->ShowSmile("angry");
    Tick(kScaleFrames);
    try {
        smile->ShowSmile("happy");
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), StatusSet::kDefaultMessage);
    }
    // Gives a shrink started by mistake the time to show. The scale still being 1 means that the
    // name was checked before any tween began.
    Tick(kScaleFrames);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(Current(), "angry");
}

TEST_F(SmileControllerTest, EveryNamedEmoteIsAcceptedAndHappyOnesComeFromTheirList) {
    for (const std::string& name : SmileController::kHappySmiles)
        EXPECT_TRUE(SmileController::kSmiles.Contains(name)) << name;
    // An emote with no picture in the scene shows nothing but does not stop the bubble.
    for (const std::string& name : SmileController::kSmiles.Values()) {
        EXPECT_NO_THROW(smile->ShowSmile(name)) << name;
        // On a filled bubble this covers the shrink, so the exchange is reached for each emote
        // before the next one is asked for.
        Tick(kScaleFrames);
    }
    // Emptied first, because only an empty bubble takes a new emote at once. On a filled one
    // currentSmile would still hold the old emote right after the call.
    smile->Hide();
    Tick(kScaleFrames);
    smile->ShowHappySmile();
    ASSERT_TRUE(smile->currentSmile.has_value());
    // The emote is picked at random, so the test asks only that it belongs to the list.
    EXPECT_NE(
        std::find(SmileController::kHappySmiles.begin(), SmileController::kHappySmiles.end(), Current()),
        SmileController::kHappySmiles.end());
}

TEST_F(SmileControllerTest, KeyTintFollowsTheDoorsKeyColourAndIgnoresOtherNames) {
    struct Case {
        const char* key;
        Color tint;
    };
    const Case cases[] = {
        {"key_yellow", {1.0f, 0.9215686f, 0.01568628f, 1.0f}},
        {"key_silver", {0.5f, 0.5f, 0.5f, 1.0f}},
        {"key_blue", {0.0f, 0.0f, 1.0f, 1.0f}},
        {"key_green", {0.0f, 1.0f, 0.0f, 1.0f}},
        {"key_red", {0.0f, 1.0f, 0.0f, 1.0f}},  // unknown: the green of the line before stays
    };
    Image& image = *smile->keyImage;
    EXPECT_EQ(image.color, Color(1, 0, 0, 1));
    // A name without the key_ prefix matches nothing, so the red tint from the scene stays.
    smile->SetupKeySmileColor("yellow");
    EXPECT_EQ(image.color, Color(1, 0, 0, 1));
    // The order counts: the last case expects the tint that the one before it left behind.
    for (const Case& c : cases) {
        smile->SetupKeySmileColor(c.key);
        EXPECT_EQ(image.color, c.tint) << c.key;
    }
}

TEST(SmileControllerSceneTest, PicturesMustBeNameAndImagePairs) {
    // A plain test doesn't run the fixture's SetUp, so it registers the component types itself.
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterActorComponents(ComponentRegistry::Global());
    // Each list breaks one rule: an entry that is no object, a missing image, a missing name, a
    // name that is no string, a reference to an object that doesn't exist, and an unknown field.
    const char* const bad[] = {
        R"([ "angry" ])",
        R"([ { "name": "angry" } ])",
        R"([ { "image": "@pic" } ])",
        R"([ { "name": 3, "image": "@pic" } ])",
        R"([ { "name": "angry", "image": "@nowhere" } ])",
        R"([ { "name": "angry", "image": "@pic", "tint": 1 } ])",
    };
    for (const char* pictures : bad) {
        // The scene holds an object called pic, so its references resolve and only @nowhere fails
        // for a missing target.
        const std::string text = std::string(R"({ "name": "b", "objects": [ { "id": "pic" },
            { "id": "bubble", "components": [ { "type": "SmileController", "pictures": )") +
                                 pictures + "} ] } ] }";
        TemplateLibrary templates;
        try {
            // Parsing alone has to throw. No engine takes part, so a bad list is caught before any
            // object exists.
            SceneFile::Parse(text, "b.json", templates);
            ADD_FAILURE() << "accepted " << pictures;
        } catch (const SceneLoadError& error) {
            // The search includes the quotes, so the message must name the field itself.
            EXPECT_NE(std::string(error.what()).find("\"pictures\""), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace bw
