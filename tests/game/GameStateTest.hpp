#pragma once

#include <gtest/gtest.h>

#include "game/core/Config.hpp"
#include "game/items/ItemDatabase.hpp"
#include "game/level/SceneDirector.hpp"
#include "game/progress/DailyRewards.hpp"
#include "game/progress/PlayerStats.hpp"

namespace bw {

// The base of tests of game code: each starts, and leaves, the game's process-wide state as a fresh
// process has it (Config's tunables, PlayerStats, the daily quests, the item catalogue and
// SceneDirector.livesLeft), so that no test sees what another left behind. A fixture that needs more
// calls this SetUp first and this TearDown last.
class GameStateTest : public ::testing::Test {
public:
    static void ResetGameState() {
        Config::ResetToDefaults();
        PlayerStats::ResetForTests();
        DailyRewards::ResetForTests();
        ItemDatabase::ResetForTests();
        SceneDirector::livesLeft = Config::CampaignLivesToResurrect();
    }

protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }
};

}  // namespace bw
