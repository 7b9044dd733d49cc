/*
 * Checks the tunable settings: a reset brings back built-in values, the red colour matches its
 * bytes, and numbers written on one thread are readable on another. The settings are static state,
 * so the first two tests call ResetToDefaults before comparing. The thread test instead expects to
 * start from the default of 1 life.
 */
#include "game/core/Config.hpp"

#include <atomic>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "game/GameStateTest.hpp"

namespace bw {
namespace {

class ConfigTest : public GameStateTest {};

// Each value the reset test compares differs here from its default, such as 4 lives against 1, so
// a setting the reset skipped would show.
void ChangeEverything() {
    Config::debugMode = true;
    Config::dieTimer = 3.0f;
    Config::redColor = {0.0f, 0.0f, 0.0f, 0.0f};
    Config::policeCanFindAfterLastFind = 0.5f;
    Config::SetCampaignLivesToResurrect(4);
    Config::SetLastPlayedListLength(2);
    Config::SetInterstitialTimer(60.0f);
    Config::SetNextInterstitialAfterRewarded(90.0f);
}

TEST_F(ConfigTest, ResetRestoresTheBuiltInDefaults) {
    ChangeEverything();
    Config::ResetToDefaults();

    EXPECT_FALSE(Config::debugMode);
    EXPECT_EQ(Config::CampaignLivesToResurrect(), 1);
    EXPECT_EQ(Config::LastPlayedListLength(), 8);
    EXPECT_EQ(Config::dieTimer, 10.0f);
    EXPECT_EQ(Config::InterstitialTimer(), 45.0f);
    EXPECT_EQ(Config::NextInterstitialAfterRewarded(), 25.0f);
    EXPECT_EQ(Config::policeCanFindAfterLastFind, 5.0f);
}

TEST_F(ConfigTest, RedColorIsTheGivenBytesOver255) {
    Config::ResetToDefaults();
    EXPECT_EQ(Config::redColor.r, 236.0f / 255.0f);
    EXPECT_EQ(Config::redColor.g, 67.0f / 255.0f);
    EXPECT_EQ(Config::redColor.b, 67.0f / 255.0f);
    EXPECT_EQ(Config::redColor.a, 1.0f);
    EXPECT_EQ(std::lround(Config::redColor.r * 255.0f), 236);
}

// Remote settings arrive on a worker thread while the main thread keeps reading them.
TEST_F(ConfigTest, RemoteSettingsWrittenOnAWorkerAreReadOnTheMainThread) {
    std::atomic<bool> written{false};
    std::thread worker([&written] {
        Config::SetCampaignLivesToResurrect(3);
        Config::SetLastPlayedListLength(12);
        Config::SetInterstitialTimer(30.0f);
        Config::SetNextInterstitialAfterRewarded(15.5f);
        written.store(true, std::memory_order_release);
    });
    // The acquire load pairs with the release store: once it sees true, all four writes are
    // visible, even before the join.
    while (!written.load(std::memory_order_acquire)) {
        const std::int32_t lives = Config::CampaignLivesToResurrect();
        // Until then the read may fall on either side of the worker's write.
        ASSERT_TRUE(lives == 1 || lives == 3) << lives;
    }
    EXPECT_EQ(Config::CampaignLivesToResurrect(), 3);
    EXPECT_EQ(Config::LastPlayedListLength(), 12);
    EXPECT_EQ(Config::InterstitialTimer(), 30.0f);
    EXPECT_EQ(Config::NextInterstitialAfterRewarded(), 15.5f);
    worker.join();
}

}  // namespace
}  // namespace bw
