/*
 * Tests input scripts in two stages: parsing text into commands, and playing those commands in an
 * engine ticked by a manual clock. Parsing throws an error that names the file and line, while a
 * command that fails during play is read from the player's Error. The playing tests mostly share a
 * fixture whose Play call sets up the player and the engine systems; the test then builds its
 * objects and ticks until the script has finished. Component types are registered before any
 * parsing, because a waitfor line is rejected when its type is unknown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/InputScript.hpp"
#include "app/ScriptPlayer.hpp"
#include "engine/EngineComponents.hpp"
#include "engine/input/Input.hpp"
#include "engine/navigation/NavMeshSystem.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/time/ManualClock.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace bw::test {
namespace {

using ::testing::HasSubstr;

TEST(InputScriptTest, ReadsEveryCommand) {
    RegisterEngineComponents(ComponentRegistry::Global());
    const InputScript s = InputScript::Parse(
        "# warm up\n"
        "wait 0.5\n"
        "stick -1 0.25 2   # left, a little up\n"
        "\n"
        "goto 3 -4.5\n"
        "goto 1 2 12\n"
        "tap HUD/Results Popup/Next\n"
        "key left shift 0.1\n"
        "waitfor Button 5\n"
        "\f\v  # blanks the trimming leaves\n",
        "s.txt");
    const auto& c = s.Commands();
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
    EXPECT_FLOAT_EQ(c[1].x, -1.0f);
    EXPECT_FLOAT_EQ(c[1].y, 0.25f);
    // The stored text ends before the trailing comment and the blanks in front of it.
    EXPECT_EQ(c[1].text, "stick -1 0.25 2");
    EXPECT_DOUBLE_EQ(c[2].seconds, InputScript::kDefaultGotoTimeout);
    EXPECT_DOUBLE_EQ(c[3].seconds, 12);
    EXPECT_EQ(c[4].name, "HUD/Results Popup/Next");
    // A key name may contain spaces: the last word, 0.1, is the duration and the words before it
    // are the name.
    EXPECT_EQ(c[5].name, "left shift");
    EXPECT_EQ(c[6].name, "Button");
}

TEST(InputScriptTest, BadLinesNameTheFileAndLine) {
    RegisterEngineComponents(ComponentRegistry::Global());
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case c : {
             Case{"jump 2", "s.txt:1: unknown command \"jump\""},
             Case{"wait\n", "s.txt:1: usage: wait SECONDS"},
             Case{"wait 1\nwait soon", "s.txt:2: SECONDS must be a number, not \"soon\""},
             Case{"wait -1", "s.txt:1: SECONDS cannot be negative"},
             Case{"stick 2 0 1", "s.txt:1: H and V must be between -1 and 1"},
             Case{"goto 1", "s.txt:1: usage: goto X Z [TIMEOUT]"},
             Case{"key nosuchkey 1", "s.txt:1: unknown key \"nosuchkey\""},
             Case{"waitfor NoSuchType", "s.txt:1: unknown component type \"NoSuchType\""},
             Case{"tap", "s.txt:1: usage: tap OBJECT/PATH"},
             // The run plays a script to its end.
             Case{"wait 1e300", "s.txt:1: SECONDS must be at most 3600 seconds"},
             Case{"goto 1 2 3601", "s.txt:1: TIMEOUT must be at most 3600 seconds"},
         }) {
        try {
            InputScript::Parse(c.text, "s.txt");
            // Reached only when Parse did not throw; the loop then goes on to the remaining cases.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputScript::Error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
        }
    }
}

// Walks its object at 5 m/s wherever the raw axes point, as a player controller would.
class StickWalker : public Behaviour {
public:
    void Update() override {
        const Input& in = Input::Of(GetGameObject().GetEngine());
        const glm::vec3 d(in.GetAxisRaw("Horizontal"), 0, in.GetAxisRaw("Vertical"));
        // The threshold also keeps a zero vector away from normalize, which would divide by its
        // length. Past it a half-pushed stick walks as fast as a full one.
        if (glm::length(d) > 0.05f)
            GetTransform().SetPosition(GetTransform().Position() +
                                       glm::normalize(d) * 5.0f * static_cast<float>(DeltaTime()));
    }
};

class ScriptPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterEngineComponents(ComponentRegistry::Global()); }
    // Objects may be created after this call, since commands look for them only once the engine
    // ticks.
    void Play(const std::string& text) {
        player = std::make_unique<ScriptPlayer>(engine, InputScript::Parse(text, "s.txt"));
        engine.AddSystem(*player);
        InstallEngineSystems(engine);
    }
    // Runs until the script ends (or a frame limit); returns the frames taken.
    int Run(int limit = 3000) {
        int frames = 0;
        // At 1/60 s a frame the default limit is 50 s of game time. Reaching it is no failure in
        // itself, so the caller has to check the outcome.
        while (!player->Finished() && frames < limit) {
            engine.Tick(clock);
            ++frames;
        }
        return frames;
    }
    // The size is the full extent: the floor below, centred at y -0.1 and 0.2 high, has its top at
    // y 0.
    GameObject& Box(const char* name, glm::vec3 center, glm::vec3 size) {
        GameObject& o = engine.CreateGameObject(name);
        o.GetTransform().SetPosition(center);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }

    std::unique_ptr<ScriptPlayer> player;  // outlives the engine, whose shutdown walks its systems
    Engine engine;
    ManualClock clock;
};

TEST_F(ScriptPlayerTest, GotoSteersAroundAWallAlongTheNavMesh) {
    Play("goto 0 5 20\n");
    Box("floor", {0, -0.1f, 0}, {20, 0.2f, 20});
    Box("wall", {-3, 1, 0}, {14, 2, 0.5f});  // x from -10 to 4: the way round is on the right
    GameObject& thief = engine.CreateGameObject("thief");
    thief.SetTag("Player");
    thief.GetTransform().SetPosition({0, 0, -5});
    thief.AddComponent<StickWalker>();
    // Built once the floor and the wall exist, and before the first tick starts the goto.
    NavMeshSystem::Of(engine).Build();

    bool crossedWall = false;
    while (!player->Finished()) {
        engine.Tick(clock);
        const glm::vec3 p = thief.GetTransform().Position();
        // A frame's step is 5 / 60, about 0.08 m, so a walk through the 0.5 m thick wall could not
        // skip this band between two checks.
        if (p.x < 4 && std::abs(p.z) < 0.25f) crossedWall = true;
        // Later than the goto's own 20 s timeout, so a walker that gets stuck shows up as the
        // player's error first.
        ASSERT_LT(engine.GetClock().GameTime(), 25.0);
    }
    // The message is evaluated only when the check fails, that is, when there is an error to
    // dereference.
    EXPECT_FALSE(player->Error().has_value()) << *player->Error();
    EXPECT_FALSE(crossedWall);
    const glm::vec3 end = thief.GetTransform().Position();
    EXPECT_LE(glm::length(glm::vec2(end.x, end.z - 5)), ScriptPlayer::kArrivalDistance);
    EXPECT_EQ(Input::Of(engine).GamepadStick(), glm::vec2(0.0f));  // let go on arrival
}

TEST_F(ScriptPlayerTest, TapClicksTheButtonAtItsPath) {
    Play("tap Canvas/Panel/Play\n");
    GameObject& canvas = engine.CreateGameObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<CanvasScaler>();
    canvas.AddComponent<Canvas>();
    GameObject& panel = engine.CreateGameObject("Panel", &canvas.GetTransform());
    panel.AddComponent<RectTransform>().sizeDelta = {800, 800};
    GameObject& play = engine.CreateGameObject("Play", &panel.GetTransform());
    auto& rect = play.AddComponent<RectTransform>();
    rect.anchoredPosition = {200, -300};
    rect.sizeDelta = {200, 100};
    play.AddComponent<Image>();
    int clicks = 0;
    play.AddComponent<Button>().onClick.Add([&] { ++clicks; });
    // A tap that never ends stops after ten frames instead of hanging the test.
    Run(10);
    EXPECT_FALSE(player->Error().has_value());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptPlayerTest, CommandsThatCannotBeCarriedOutStopTheScript) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (const Case c :
         {Case{"tap Nowhere/Button\n", "s.txt:1: no active object at \"Nowhere/Button\""},
          Case{"wait 0.1\nwaitfor Button 0.5\n", "s.txt:2: no active Button appeared within 0.5 s"},
          Case{"goto 1 1 2\n", "s.txt:1: there is no active object tagged \"Player\""}}) {
        // Every case has its own engine and player, so a stopped script leaves nothing behind for
        // the next one.
        Engine fresh;
        ManualClock freshClock;
        ScriptPlayer p(fresh, InputScript::Parse(c.script, "s.txt"));
        fresh.AddSystem(p);
        InstallEngineSystems(fresh);
        // 120 frames are 2 s, well beyond the longest wait here: 0.1 s and then 0.5 s.
        for (int i = 0; i < 120 && !p.Finished(); ++i) fresh.Tick(freshClock);
        // The player is declared after the engine and so destroyed before it; it must be taken out
        // first. Doing this ahead of the assertion covers an early return too.
        fresh.RemoveSystem(p);
        ASSERT_TRUE(p.Error().has_value()) << c.script;
        EXPECT_THAT(*p.Error(), HasSubstr(c.message));
    }
}

TEST_F(ScriptPlayerTest, KeysAndStickAreHeldForTheirDuration) {
    Play("key space 0.5\nstick 0.5 -0.5 0.25\n");
    int spaceFrames = 0;
    int stickFrames = 0;
    // The script takes 0.75 s, or 45 frames. The loop runs for 60 regardless of the end, so a key
    // or stick still held afterwards would raise the counts.
    for (int i = 0; i < 60; ++i) {
        engine.Tick(clock);
        const Input& in = Input::Of(engine);
        if (in.GetKey("space")) ++spaceFrames;
        if (in.GamepadStick() == glm::vec2(0.5f, -0.5f)) ++stickFrames;
    }
    EXPECT_TRUE(player->Finished());
    EXPECT_EQ(spaceFrames, 30);  // 0.5 s of 1/60 s frames from the frame the command started
    EXPECT_EQ(stickFrames, 15);
}

}  // namespace
}  // namespace bw::test
