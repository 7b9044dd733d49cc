// The hiding box in the level-objects level, played in-process with its solution script so that
// the guard can be watched while the thief is inside.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/GameSetup.hpp"
#include "app/InputScript.hpp"
#include "app/Options.hpp"
#include "app/ScriptPlayer.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/ManualClock.hpp"
#include "game/GameStateTest.hpp"
#include "game/actors/HideBox.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/guards/EnemyControl.hpp"
#include "game/level/SceneDirector.hpp"
#include "game/progress/PlayerStats.hpp"

namespace bw::test {
namespace {

class ObjectsLevelHidingTest : public GameStateTest {};

TEST_F(ObjectsLevelHidingTest, TheGuardWalksPastTheBoxWhileTheThiefHidesAndNeverSeesIt) {
    AudioSystem::SetHeadless(true);
    Options options;
    options.headless = true;
    options.contentDir = BW_CONTENT_DIR;
    options.seed = 1;
    GameSetup::PrepareProcess(options);

    // Outlives the engine, whose shutdown still walks its systems.
    std::unique_ptr<ScriptPlayer> player;
    Engine engine;
    ManualClock clock;
    player = std::make_unique<ScriptPlayer>(
        engine, InputScript::Load(std::string(BW_CONTENT_DIR) + "/solutions/objects_level.txt"));
    engine.AddSystem(*player);
    GameSetup::PrepareEngine(engine, options);
    engine.LoadScene("objects_level");
    engine.FinishFrame();

    Ref<PlayerControls> thief = engine.FindObjectOfType<PlayerControls>();
    Ref<EnemyControl> guard = engine.FindObjectOfType<EnemyControl>();
    Ref<SceneDirector> director = engine.FindObjectOfType<SceneDirector>();
    const float boxX = engine.FindObjectOfType<HideBox>()->GetTransform().Position().x;
    ASSERT_TRUE(thief && guard && director);

    float westmost = 1e9f, eastmost = -1e9f;
    double hidden = 0;
    bool alarmed = false;
    while (!player->Finished() && engine.GetClock().GameTime() < 120) {
        engine.Tick(clock);
        if (!guard) break;
        alarmed = alarmed || guard->AlarmStatus();
        if (thief->GetStatus() != "hideInBox") continue;
        hidden += clock.Step();
        const float x = guard->GetTransform().Position().x;
        westmost = std::min(westmost, x);
        eastmost = std::max(eastmost, x);
    }
    ASSERT_FALSE(player->Error().has_value()) << *player->Error();
    EXPECT_GT(hidden, 2.5);
    // The guard's beat took it from one side of the box to the other while the thief was inside.
    EXPECT_LT(westmost, boxX - 0.5f);
    EXPECT_GT(eastmost, boxX + 0.5f);
    EXPECT_FALSE(alarmed);
    EXPECT_EQ(director->alarmsAffected, 0);
    EXPECT_TRUE(director->LevelFinished());
}

}  // namespace
}  // namespace bw::test
