// World-space canvases: measured by their own rectangle, left out of the overlay and the pointer.
#include <gtest/gtest.h>

#include <string>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RegisterUiComponents.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "engine/ui/UiFixture.hpp"

namespace bw::test {
namespace {

class WorldSpaceCanvasTest : public UiFixture {
protected:
    // A 200 × 100 unit world canvas with its pivot a quarter in from the left.
    Canvas& MakeWorldCanvas() {
        GameObject& o = engine.CreateGameObject("Bubble");
        auto& rect = o.AddComponent<RectTransform>();
        rect.sizeDelta = {200, 100};
        rect.pivot = {0.25f, 0.5f};
        o.AddComponent<CanvasScaler>();  // ignored in world space
        auto& canvas = o.AddComponent<Canvas>();
        canvas.renderMode = Canvas::RenderMode::WorldSpace;
        return canvas;
    }
};

TEST_F(WorldSpaceCanvasTest, RectanglesAreInCanvasUnitsAroundTheCanvasPivot) {
    Canvas& canvas = MakeWorldCanvas();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
    EXPECT_EQ(canvas.Size(), glm::vec2(200, 100));
    const UiRect root = canvas.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_EQ(root.min, glm::vec2(-50, -50));
    EXPECT_EQ(root.max, glm::vec2(150, 50));

    // A child anchored at the centre, 20 units right: the canvas centre is 50 units right of the pivot.
    GameObject& face = MakeBox("Face", canvas, {20, 0}, {40, 40});
    const UiRect r = face.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_EQ(r.min, glm::vec2(50, -20));
    EXPECT_EQ(r.max, glm::vec2(90, 20));

    // The transform's scale is left to the renderer (it turns canvas units into metres).
    canvas.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    EXPECT_EQ(face.GetComponent<RectTransform>()->ScreenRect().min, glm::vec2(50, -20));
}

TEST_F(WorldSpaceCanvasTest, IsNotOverlayAndCatchesNoPointer) {
    Canvas& overlay = MakeCanvas("Hud");
    MakeBox("HudButton", overlay, {0, 0}, {400, 400}).AddComponent<Button>();
    Canvas& world = MakeWorldCanvas();
    // Covering the middle of the screen, had it been taken for screen pixels.
    GameObject& inWorld = MakeBox("WorldButton", world, {220, 430}, {600, 600});
    int worldClicks = 0;
    inWorld.AddComponent<Button>().onClick.Add([&] { ++worldClicks; });
    Frame();

    UiEventSystem& ui = UiEventSystem::Of(engine);
    ASSERT_EQ(ui.CanvasesInDrawingOrder().size(), 1u);
    EXPECT_EQ(ui.CanvasesInDrawingOrder()[0], &overlay);
    ASSERT_EQ(ui.WorldSpaceCanvases().size(), 1u);
    EXPECT_EQ(ui.WorldSpaceCanvases()[0], &world);
    for (Graphic* g : ui.GraphicsInDrawingOrder()) EXPECT_NE(g->GetCanvas(), &world);

    Tap({270, 480});
    EXPECT_EQ(worldClicks, 0);
    EXPECT_EQ(ui.RaycastTopmost({270, 480})->GetGameObject().Name(), "HudButton");

    world.SetEnabled(false);
    EXPECT_TRUE(ui.WorldSpaceCanvases().empty());
}

TEST_F(WorldSpaceCanvasTest, RenderModeIsReadFromSceneFiles) {
    RegisterUiComponents(ComponentRegistry::Global());
    auto load = [&](const char* mode) {
        TemplateLibrary templates;
        engine.LoadScene(SceneFile::Parse(
            std::string(
                R"({ "name": "s", "objects": [ { "id": "c", "components": [ { "type": "RectTransform" },)") +
                R"({ "type": "Canvas", "renderMode": ")" + mode + R"(" } ] } ] })",
            "s.json", templates));
        engine.FinishFrame();
    };
    load("WorldSpace");
    EXPECT_TRUE(engine.FindObjectOfType<Canvas>()->IsWorldSpace());
    load("ScreenSpaceOverlay");
    EXPECT_FALSE(engine.FindObjectOfType<Canvas>()->IsWorldSpace());
    try {
        load("ScreenSpaceCamera");
        ADD_FAILURE() << "loaded";
    } catch (const SceneLoadError& e) {
        EXPECT_STREQ(e.what(),
                     R"(s.json: object "c", field "renderMode": unknown value "ScreenSpaceCamera"; )"
                     R"(expected one of "ScreenSpaceOverlay", "WorldSpace")");
    }
}

TEST_F(WorldSpaceCanvasTest, AButtonIsPressedWhileThePointerThatWentDownOnItIsHeld) {
    Canvas& canvas = MakeCanvas();
    GameObject& a = MakeBox("A", canvas, {-200, 0}, {200, 200});
    a.AddComponent<Button>();
    GameObject& b = MakeBox("B", canvas, {200, 0}, {200, 200});
    b.AddComponent<Button>();
    UiEventSystem& ui = UiEventSystem::Of(engine);
    // Screen centre is (270, 480); canvas scale 0.5, so A covers x 170..270 around -100.
    const glm::vec2 onA{270 - 100, 480};
    Press(onA);
    EXPECT_TRUE(ui.IsPressed(a));
    MoveTo({270 + 100, 480});  // over B: still A's press, B is not pressed
    EXPECT_TRUE(ui.IsPressed(a));
    EXPECT_FALSE(ui.IsPressed(b));
    Release({270 + 100, 480});
    EXPECT_FALSE(ui.IsPressed(a));
}

}  // namespace
}  // namespace bw::test
