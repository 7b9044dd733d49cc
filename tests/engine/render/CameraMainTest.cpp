#include <gtest/gtest.h>

#include "engine/object/Engine.hpp"
#include "engine/render/Camera.hpp"

namespace bw::test {
namespace {

Camera& AddCamera(Engine& engine, const char* name, const char* tag = "Untagged") {
    GameObject& object = engine.CreateGameObject(name);
    object.SetTag(tag);
    return object.AddComponent<Camera>();
}

const char* MainName(Engine& engine) {
    Camera* main = Camera::Main(engine);
    return main ? main->GetGameObject().Name().c_str() : "none";
}

// The main camera is looked up from the cameras' own list; it must answer as a search of the
// scene's objects would, whatever has happened to them.
TEST(CameraMainTest, FollowsCamerasAsTheyComeGoAndSwitch) {
    Engine engine;
    EXPECT_STREQ(MainName(engine), "none");

    // Found from the moment it is added, before it wakes (a scene's earlier objects ask in Awake).
    engine.BeginConstruction();
    Camera& first = AddCamera(engine, "first");
    EXPECT_STREQ(MainName(engine), "first");
    engine.EndConstruction();

    Camera& second = AddCamera(engine, "second");
    EXPECT_STREQ(MainName(engine), "first") << "scene order decides among untagged cameras";
    Camera& tagged = AddCamera(engine, "tagged", "MainCamera");
    EXPECT_STREQ(MainName(engine), "tagged");

    tagged.GetGameObject().SetActive(false);
    EXPECT_STREQ(MainName(engine), "first");
    tagged.GetGameObject().SetActive(true);
    first.SetEnabled(false);
    tagged.SetEnabled(false);
    EXPECT_STREQ(MainName(engine), "second") << "the only one left on";

    engine.Destroy(second.GetGameObject());
    EXPECT_STREQ(MainName(engine), "none") << "destroyed this frame: no longer found";
    engine.FinishFrame();
    EXPECT_STREQ(MainName(engine), "none");

    first.SetEnabled(true);
    engine.Destroy(first);  // the component alone
    engine.FinishFrame();
    EXPECT_STREQ(MainName(engine), "none");
    tagged.SetEnabled(true);
    EXPECT_STREQ(MainName(engine), "tagged");
}

}  // namespace
}  // namespace bw::test
